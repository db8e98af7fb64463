#include "platform/device/settings.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

#include "platform/device/log.hpp"

namespace platform {

// The store's file is reached only through folders opened one by one with O_NOFOLLOW from the first
// component of its path: a symbolic link anywhere on the way (planted by another local user, or left
// by anything else) makes the store unusable instead of being followed. Folders that are missing are
// made on the way, owner-only. The temporary file of a save is created exclusively (O_EXCL, no link
// followed, mode 0600) in the store's own folder, flushed to the disk, renamed over the file, and the
// folder is flushed too, so a power cut leaves the old file or the new one. A start removes temporary
// files left by saves that died (their process is gone).

namespace {

std::function<void(Settings::SaveStep)>& saveHook() {
    static std::function<void(Settings::SaveStep)> hook;
    return hook;
}

void reached(Settings::SaveStep step) {
    if (saveHook()) saveHook()(step);
}

bool validKey(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key)
        if (c == '=' || c == '\n' || c == '\r' || c == '\0') return false;
    return true;
}

// A file descriptor closed when it goes.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            reset();
            fd_ = o.fd_;
            o.fd_ = -1;
        }
        return *this;
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now and says whether the close went well (a deferred write error shows here).
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens the folder `dir` component by component without following a link; `create` makes missing
// folders (mode 0700). Sets `error` (an errno) when it cannot.
Fd openFolder(const std::filesystem::path& dir, bool create, int& error) {
    Fd cur(::open(dir.is_absolute() ? "/" : ".", kFolderFlags));
    if (!cur.ok()) {
        error = errno;
        return Fd();
    }
    for (const auto& part : dir.relative_path()) {
        const std::string name = part.string();
        if (name.empty() || name == ".") continue;
        int fd = ::openat(cur.get(), name.c_str(), kFolderFlags);
        if (fd < 0 && errno == ENOENT && create) {
            if (::mkdirat(cur.get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
                error = errno;
                return Fd();
            }
            fd = ::openat(cur.get(), name.c_str(), kFolderFlags);
        }
        if (fd < 0) {
            error = errno;
            // O_NOFOLLOW with O_DIRECTORY reports a link to a folder as "not a folder": say what it is.
            struct stat st {};
            if (error == ENOTDIR && ::fstatat(cur.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(st.st_mode))
                error = ELOOP;
            return Fd();
        }
        cur = Fd(fd);
    }
    return cur;
}

std::string why(int error) {
    if (error == ELOOP) return "a symbolic link is in the way";
    return std::strerror(error);
}

// "settings.txt.tmp<pid>": the name of a save's temporary file.
std::string temporaryName(const std::string& file, long pid) {
    return file + ".tmp" + std::to_string(pid);
}

// Removes temporary files of this store whose process is gone (or is this one: a pid reused after a
// crash), keeping those of another copy of the game that is saving right now.
void removeStaleTemporaries(int folder, const std::string& file) {
    int fd = ::dup(folder);
    if (fd < 0) return;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    const std::string prefix = file + ".tmp";
    while (dirent* e = ::readdir(d)) {
        std::string_view name(e->d_name);
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
        long pid = 0;
        auto digits = name.substr(prefix.size());
        auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        if (err != std::errc() || end != digits.data() + digits.size() || pid <= 0) continue;
        bool gone = pid == static_cast<long>(::getpid()) ||
                    (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        if (gone) ::unlinkat(folder, std::string(name).c_str(), 0);
    }
    ::closedir(d);
}

// Writes all of `text`; false on any error (a full disk, a file-size limit).
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A base folder from the environment, used only when it is an absolute path.
std::filesystem::path absoluteFromEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return {};
    std::filesystem::path p(v);
    return p.is_absolute() ? p : std::filesystem::path();
}

}  // namespace

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) {
        Log::line(
            "settings: no usable home folder (HOME unset or not an absolute path), keeping settings "
            "in memory");
        return;
    }
    load();
}

std::filesystem::path Settings::defaultFile() {
    // A relative XDG_DATA_HOME is ignored (as the XDG rules say), and a relative HOME is no home: either
    // would put the store wherever the game happened to be started. Without a home there is no file:
    // a shared temporary folder is no place for it, since any local user could make it first.
    std::filesystem::path base = absoluteFromEnv("XDG_DATA_HOME");
    if (base.empty()) {
        std::filesystem::path home = absoluteFromEnv("HOME");
        if (home.empty()) return {};
        base = home / ".local" / "share";
    }
    return base / "dressmaker" / "settings.txt";
}

void Settings::load() {
    values_.clear();
    int error = 0;
    Fd folder = openFolder(file_.parent_path(), /*create=*/false, error);
    if (!folder.ok()) {
        if (error == ENOENT) return;  // no folder yet: an empty store, made at the first save
        Log::line("settings: cannot read " + file_.string() + " (" + why(error) +
                  "), keeping settings in memory");
        unusable_ = true;
        return;
    }
    const std::string name = file_.filename().string();
    removeStaleTemporaries(folder.get(), name);
    // O_NONBLOCK: a FIFO planted at the name must not block the start; only a regular file is read.
    Fd in(::openat(folder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.ok() && errno == ENOENT) return;
    struct stat st {};
    if (in.ok() && ::fstat(in.get(), &st) != 0)
        error = errno;
    else if (!in.ok())
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    std::string text;
    if (error == 0) {
        char buf[8192];
        for (;;) {
            ssize_t n = ::read(in.get(), buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = errno;
            if (n <= 0) break;
            text.append(buf, static_cast<std::size_t>(n));
        }
    }
    if (error != 0) {
        // A file that is there but cannot be read is left as it is: saving over it would lose it.
        Log::line("settings: cannot read " + file_.string() + " (" + why(error) +
                  "), keeping settings in memory");
        unusable_ = true;
        return;
    }
    parse(text, file_.string());
}

void Settings::parse(const std::string& text, const std::string& where) {
    // Every readable line is kept; a line that cannot be read is dropped with one log line for the store.
    int bad = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view line(text.data() + pos, (nl == std::string::npos ? text.size() : nl) - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        auto eq = line.find('=');
        int value = 0;
        const char* first = line.data() + (eq == std::string_view::npos ? 0 : eq + 1);
        const char* last = line.data() + line.size();
        auto [ptr, err] = std::from_chars(first, last, value);
        std::string key(line.substr(0, eq == std::string_view::npos ? 0 : eq));
        if (eq == std::string_view::npos || err != std::errc() || ptr != last || !validKey(key)) {
            ++bad;
            continue;
        }
        values_[key] = value;
    }
    if (bad > 0)
        Log::line("settings: " + where + " has " + std::to_string(bad) + " unreadable line" +
                  (bad == 1 ? "" : "s") + ", keeping the other keys");
}

std::string Settings::format() const {
    std::string text;
    for (const auto& [k, v] : values_) text += k + '=' + std::to_string(v) + '\n';
    return text;
}

Settings::Settings(std::shared_ptr<SettingsBacking> backing) : backing_(std::move(backing)) {
    loadBacking();
}

void Settings::loadBacking() {
    std::string text;
    switch (backing_->read(text)) {
        case SettingsBacking::Read::Missing:
            return;
        case SettingsBacking::Read::Failed:
            Log::line("settings: cannot read " + backing_->name() + ", starting empty");
            return;
        case SettingsBacking::Read::Ok:
            break;
    }
    parse(text, backing_->name());
}

bool Settings::saveBacking() const {
    if (backing_->write(format())) return true;
    if (!saveFailureLogged_) {
        Log::line("settings: cannot save " + backing_->name() + ", keeping values in memory");
        saveFailureLogged_ = true;
    }
    return false;
}

bool Settings::save() const {
    if (backing_) return saveBacking();
    if (file_.empty()) return true;
    reached(SaveStep::OpenTemporary);
    bool ok = false;
    int error = 0;
    const std::string name = file_.filename().string();
    const std::string tmp = temporaryName(name, static_cast<long>(::getpid()));
    Fd folder = unusable_ ? Fd() : openFolder(file_.parent_path(), /*create=*/true, error);
    if (folder.ok()) {
        auto create = [&] {
            return Fd(::openat(folder.get(), tmp.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        };
        Fd out = create();
        if (!out.ok() && errno == EEXIST) {  // our own, from a save that died: a name, never followed
            ::unlinkat(folder.get(), tmp.c_str(), 0);
            out = create();
        }
        if (out.ok()) {
            reached(SaveStep::Write);
            ok = writeAll(out.get(), format());
            reached(SaveStep::Flush);
            ok = ok && ::fsync(out.get()) == 0;
            reached(SaveStep::Close);
            ok = out.close() && ok;
            if (ok) {
                reached(SaveStep::Rename);
                ok = ::renameat(folder.get(), tmp.c_str(), folder.get(), name.c_str()) == 0;
            }
            if (ok) {
                // The rename itself reaches the disk with the folder.
                ::fsync(folder.get());
                reached(SaveStep::Saved);
            } else {
                ::unlinkat(folder.get(), tmp.c_str(), 0);
            }
        }
    }
    if (!ok && !saveFailureLogged_) {
        Log::line("settings: cannot save " + file_.string() + ", keeping values in memory");
        saveFailureLogged_ = true;
    }
    return ok;
}

int Settings::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void Settings::SetInt(const std::string& key, int value) {
    if (!validKey(key)) return;
    values_[key] = value;
    save();
}

void Settings::setSaveHookForTests(std::function<void(SaveStep)> hook) {
    saveHook() = std::move(hook);
}

bool Settings::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

}  // namespace platform
