// Stored settings: a small persistent store of named integers.
//
// An unwritten key reads 0. Every write saves the whole store to its file atomically (a temporary file in
// the same folder, then a rename), so a crash mid-write never leaves a half-written file. A missing file is
// an empty store; an unreadable or corrupt one is read as empty with one log line, never a crash. A store
// that cannot be saved (unwritable folder) keeps its values in memory and logs the failure once.
// File format: one "key=value" per line; keys are printable text without '=' or line breaks.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

namespace platform {

// Where a store's text is kept when it is not a file of its own (the browser's local storage). The store
// reads the whole text once and writes the whole text on every change, in the file's format.
class SettingsBacking {
  public:
    enum class Read { Missing, Ok, Failed };
    virtual ~SettingsBacking() = default;
    virtual Read read(std::string& text) = 0;
    virtual bool write(const std::string& text) = 0;
    // Names the place in log lines.
    virtual std::string name() const = 0;
};

class Settings {
  public:
    // A store kept only in memory (tests, and where no data folder exists).
    Settings() = default;
    // A store persisted at `file`; loads it now.
    explicit Settings(std::filesystem::path file);
    // A store persisted through `backing`; loads it now. A backing that cannot be read reads as an empty
    // store, and one that cannot be written keeps the values in memory, each with one log line.
    explicit Settings(std::shared_ptr<SettingsBacking> backing);

    int GetInt(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    const std::map<std::string, int>& all() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

    // The user's data folder for the game: $XDG_DATA_HOME/dressmaker or ~/.local/share/dressmaker.
    static std::filesystem::path defaultFile();

    // The steps of a save, in order. For tests only: a hook that runs just before each step and once more
    // after the last (Saved), where a test can stop the process as a crash or a power cut would. The
    // game sets none; without one a save is exactly the same.
    enum class SaveStep { OpenTemporary, Write, Flush, Close, Rename, Saved };
    static void setSaveHookForTests(std::function<void(SaveStep)> hook);

  private:
    void load();
    bool save() const;
    // Reads "key=value" lines; false (with `values_` untouched) when a line is corrupt.
    bool parse(std::istream& in, const std::string& where);
    std::string format() const;
    void loadBacking();
    bool saveBacking() const;
    std::shared_ptr<SettingsBacking> backing_;
    std::map<std::string, int> values_;
    std::filesystem::path file_;
    mutable bool saveFailureLogged_ = false;
};

}  // namespace platform
