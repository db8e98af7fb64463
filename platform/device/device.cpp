#include "platform/device/device.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

#include "platform/device/log.hpp"

extern char** environ;

namespace platform {

bool isOpenableUrl(const std::string& url) {
    // Store addresses are handed to whatever the system registered for their scheme, which may well be a
    // script: they carry no shell metacharacters (a real store link never has them).
    constexpr std::string_view kShellMeta = " ;|&$`'\"\\<>(){}*!";
    struct Scheme {
        const char* prefix;
        bool store;
    };
    for (Scheme scheme : {Scheme{"http://", false}, Scheme{"https://", false}, Scheme{"market://", true},
                          Scheme{"itms-apps://", true}}) {
        std::string s(scheme.prefix);
        if (url.size() > s.size() && url.compare(0, s.size(), s) == 0) {
            for (char c : url) {
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
                if (scheme.store && kShellMeta.find(c) != std::string_view::npos) return false;
            }
            return true;
        }
    }
    return false;
}

bool Device::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        Log::line("refused to open address: " + url);
        return false;
    }
    opened_.push_back(url);
    return openChecked(url);
}

bool Device::openChecked(const std::string& url) {
#if defined(__EMSCRIPTEN__)
    // A page has no programs to start: the browser build's device opens addresses in a new tab.
    (void)url;
    return false;
#else
    // xdg-open with the address as its single argument: no shell sees it.
    pid_t pid = 0;
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // Reap without blocking the frame: the opener returns quickly; a zombie is collected next time.
    int status = 0;
    waitpid(-1, &status, WNOHANG);
    return true;
#endif
}

}  // namespace platform
