#include "platform/device/settings.hpp"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/device/log.hpp"

namespace platform {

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

}  // namespace

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

std::filesystem::path Settings::defaultFile() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / "dressmaker" / "settings.txt";
}

void Settings::load() {
    values_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        Log::line("settings: cannot read " + file_.string() + ", starting empty");
        return;
    }
    if (!parse(in, file_.string())) return;
    if (in.bad()) {
        values_.clear();
        Log::line("settings: cannot read " + file_.string() + ", starting empty");
    }
}

bool Settings::parse(std::istream& in, const std::string& where) {
    std::map<std::string, int> read;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        auto eq = line.find('=');
        int value = 0;
        const char* first = line.data() + (eq == std::string::npos ? 0 : eq + 1);
        const char* last = line.data() + line.size();
        auto [ptr, err] = std::from_chars(first, last, value);
        if (eq == std::string::npos || eq == 0 || err != std::errc() || ptr != last) {
            Log::line("settings: " + where + " is corrupt, starting empty");
            return false;
        }
        read[line.substr(0, eq)] = value;
    }
    values_ = std::move(read);
    return true;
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
    std::istringstream in(text);
    parse(in, backing_->name());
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
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    auto tmp = file_;
    tmp += ".tmp" + std::to_string(::getpid());
    bool ok = false;
    {
        reached(SaveStep::OpenTemporary);
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (out) {
            reached(SaveStep::Write);
            out << format();
            reached(SaveStep::Flush);
            out.flush();
            ok = static_cast<bool>(out);
            reached(SaveStep::Close);
            out.close();
        }
    }
    if (ok) {
        reached(SaveStep::Rename);
        std::filesystem::rename(tmp, file_, ec);
        ok = !ec;
        if (ok) reached(SaveStep::Saved);
    }
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        if (!saveFailureLogged_) {
            Log::line("settings: cannot save " + file_.string() + ", keeping values in memory");
            saveFailureLogged_ = true;
        }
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
