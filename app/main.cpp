// dressmaker: the game's executable. Picks a backend from the command line and the environment.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/run.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "dressmaker: %s\n\n%s", parsed.error.c_str(), app::usage().c_str());
        return 2;
    }
    const app::Options& o = parsed.options;
    if (o.help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    if (!o.screenshot.empty()) return app::runScreenshot(o);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool hasDisplay = (display && *display) || (wayland && *wayland);
    // Recording and replaying are headless frame for frame: the window does neither, so they never open it.
    if (!o.headless && hasDisplay && (!o.record.empty() || !o.replay.empty())) {
        std::fputs("dressmaker: --record and --replay run headless\n", stderr);
    } else if (!o.headless && hasDisplay) {
        int rc = app::runWindow(o);
        if (rc >= 0) return rc;
        std::fputs("dressmaker: no window could be opened; running headless\n", stderr);
    } else if (!o.headless) {
        std::fputs("dressmaker: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless\n",
                   stderr);
    }
    return app::runHeadless(o);
}
