// Stored settings: values survive a restart, corrupt, missing and unwritable files never crash or lose
// what is in memory, and a save is atomic (no temporary files are left behind).
#include "platform/device/settings.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/device/log.hpp"

namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::Settings;

// A fresh folder per test, removed afterwards; the log is captured so expected lines stay quiet.
struct SettingsFixture : ::testing::Test {
    fs::path dir;
    fs::path file;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / ("dm-settings-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "settings.txt";
        Log::capture(true);
    }
    void TearDown() override {
        Log::capture(false);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& bytes) const {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    std::string read() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        return out;
    }
};

TEST_F(SettingsFixture, ValuesSurviveARestart) {
    {
        Settings first(file);
        first.SetInt("Coins", 120);
        first.SetInt("Sound Off", 1);
        first.SetInt("lowest", INT_MIN);
        first.SetInt("highest", INT_MAX);
        first.SetInt("Coins", 125);  // the last write wins
    }
    Settings second(file);
    EXPECT_EQ(second.GetInt("Coins"), 125);
    EXPECT_EQ(second.GetInt("Sound Off"), 1);
    EXPECT_EQ(second.GetInt("lowest"), INT_MIN);
    EXPECT_EQ(second.GetInt("highest"), INT_MAX);
    EXPECT_TRUE(second.HasKey("Coins"));
    EXPECT_FALSE(second.HasKey("Never"));
    EXPECT_EQ(second.GetInt("Never"), 0);
    EXPECT_TRUE(Log::take().empty());
}

TEST_F(SettingsFixture, TwoInstancesInTurnOnOneFile) {
    Settings a(file);
    a.SetInt("stage", 3);
    Settings b(file);  // a later start of the game
    EXPECT_EQ(b.GetInt("stage"), 3);
    b.SetInt("stage", 4);
    b.SetInt("dresses", 2);
    Settings c(file);
    EXPECT_EQ(c.GetInt("stage"), 4);
    EXPECT_EQ(c.GetInt("dresses"), 2);
}

TEST_F(SettingsFixture, MissingFileIsAnEmptyStoreAndIsNotCreatedByReading) {
    Settings s(file);
    EXPECT_TRUE(s.all().empty());
    EXPECT_EQ(s.GetInt("Coins"), 0);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(Log::take().empty());
}

TEST_F(SettingsFixture, MissingFolderIsCreatedOnTheFirstWrite) {
    fs::path deep = dir / "a" / "b" / "settings.txt";
    Settings s(deep);
    s.SetInt("x", 1);
    EXPECT_EQ(Settings(deep).GetInt("x"), 1);
}

TEST_F(SettingsFixture, InvalidKeysAreNotStored) {
    Settings s(file);
    for (const char* key : {"", "a=b", "line\nbreak", "carriage\rreturn"}) s.SetInt(key, 7);
    s.SetInt("good", 1);
    EXPECT_EQ(s.all().size(), 1u);
    Settings again(file);
    EXPECT_EQ(again.all(), (std::map<std::string, int>{{"good", 1}}));
    EXPECT_TRUE(Log::take().empty());
}

// ---------------------------------------------------------------- files as found on disk

struct FileCase {
    const char* name;
    std::string bytes;
    bool corrupt;
    std::map<std::string, int> values;  // when readable
};

class SettingsFiles : public SettingsFixture, public ::testing::WithParamInterface<FileCase> {};

TEST_P(SettingsFiles, ReadAsFoundOrEmptyWithOneLogLine) {
    const FileCase& c = GetParam();
    write(c.bytes);
    Settings s(file);
    std::vector<std::string> lines = Log::take();
    if (c.corrupt) {
        EXPECT_TRUE(s.all().empty());
        EXPECT_EQ(lines,
                  (std::vector<std::string>{"settings: " + file.string() + " is corrupt, starting empty"}));
        // The next write replaces the broken file with a good one.
        s.SetInt("fresh", 9);
        EXPECT_EQ(Settings(file).all(), (std::map<std::string, int>{{"fresh", 9}}));
    } else {
        EXPECT_EQ(s.all(), c.values);
        EXPECT_TRUE(lines.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contents, SettingsFiles,
    ::testing::Values(FileCase{"Empty", "", false, {}},
                      FileCase{"Good", "Coins=5\nStage=-2\n", false, {{"Coins", 5}, {"Stage", -2}}},
                      FileCase{"NoFinalNewline", "Coins=5", false, {{"Coins", 5}}},
                      FileCase{
                          "WindowsLineEnds", "Coins=5\r\nStage=2\r\n", false, {{"Coins", 5}, {"Stage", 2}}},
                      FileCase{"BlankLines", "\n\nCoins=5\n\n", false, {{"Coins", 5}}},
                      FileCase{"Garbage", "this is not a settings file", true, {}},
                      FileCase{"NotANumber", "Coins=lots\n", true, {}}, FileCase{"NoKey", "=5\n", true, {}},
                      FileCase{"TrailingText", "Coins=5 coins\n", true, {}},
                      FileCase{"TooLarge", "Coins=99999999999\n", true, {}},
                      FileCase{"HalfWritten", "Coins=5\nSta", true, {}},
                      FileCase{"Binary", std::string("\x00\x01\xff\xfe=\x02", 6), true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFixture, UnreadableFileIsEmptyWithALogLine) {
    fs::create_directories(file);  // a folder where the file should be: it cannot be read as one
    Settings s(file);
    EXPECT_TRUE(s.all().empty());
    EXPECT_EQ(Log::take().size(), 1u);
}

// ---------------------------------------------------------------- saving that fails

struct UnwritableCase {
    const char* name;
    fs::path (*place)(const fs::path& dir);  // makes the obstacle and returns the settings path
};

class SettingsUnwritable : public SettingsFixture, public ::testing::WithParamInterface<UnwritableCase> {};

// Root ignores file permissions, so the obstacles are ones no user can write through: a path under a
// regular file, and a path that is a folder.
TEST_P(SettingsUnwritable, KeepsValuesInMemoryAndLogsOnce) {
    fs::path target = GetParam().place(dir);
    Settings s(target);
    Log::take();
    s.SetInt("Coins", 3);
    s.SetInt("Coins", 4);
    s.SetInt("Stage", 1);
    EXPECT_EQ(s.GetInt("Coins"), 4);
    EXPECT_EQ(s.GetInt("Stage"), 1);
    EXPECT_EQ(Log::take(), (std::vector<std::string>{"settings: cannot save " + target.string() +
                                                     ", keeping values in memory"}));
    // Nothing half-made is left around the obstacle.
    for (const auto& e : fs::recursive_directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Obstacles, SettingsUnwritable,
                         ::testing::Values(UnwritableCase{"ParentIsARegularFile",
                                                          [](const fs::path& d) {
                                                              std::ofstream(d / "plain") << "x";
                                                              return d / "plain" / "settings.txt";
                                                          }},
                                           UnwritableCase{"GrandparentIsARegularFile",
                                                          [](const fs::path& d) {
                                                              std::ofstream(d / "plain") << "x";
                                                              return d / "plain" / "sub" / "settings.txt";
                                                          }},
                                           UnwritableCase{"PathIsAFolder",
                                                          [](const fs::path& d) {
                                                              fs::create_directories(d / "settings.txt" /
                                                                                     "inside");
                                                              return d / "settings.txt";
                                                          }}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- atomic writes

TEST_F(SettingsFixture, WritesLeaveOnlyTheSettingsFile) {
    Settings s(file);
    const char* keys[] = {"k0", "k1", "k2", "k3", "k4"};
    for (int i = 0; i < 20; ++i) s.SetInt(keys[i % 5], i);
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.txt"}));
    EXPECT_EQ(read(), "k0=15\nk1=16\nk2=17\nk3=18\nk4=19\n");
}

TEST_F(SettingsFixture, StaleTemporaryFileFromACrashIsHarmless) {
    Settings s(file);
    s.SetInt("Coins", 1);
    std::ofstream(dir / ("settings.txt.tmp" + std::to_string(::getpid()))) << "Coins=";  // half a write
    s.SetInt("Coins", 2);
    EXPECT_EQ(Settings(file).GetInt("Coins"), 2);
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.txt"}));
}

TEST_F(SettingsFixture, AFileReplacedUnderneathIsReadOnTheNextStart) {
    Settings s(file);
    s.SetInt("Coins", 1);
    write("Coins=40\n");  // another copy of the game saved meanwhile
    EXPECT_EQ(s.GetInt("Coins"), 1);
    EXPECT_EQ(Settings(file).GetInt("Coins"), 40);
}

TEST(SettingsMemory, StoreWithoutAFileWritesNothing) {
    Settings s;
    s.SetInt("Coins", 5);
    EXPECT_EQ(s.GetInt("Coins"), 5);
    EXPECT_TRUE(s.file().empty());
}

// ---------------------------------------------------------------- where the file lives

struct EnvGuard {
    std::string name;
    std::string old;
    bool had;
    explicit EnvGuard(const char* n) : name(n), had(std::getenv(n) != nullptr) {
        if (had) old = std::getenv(n);
    }
    ~EnvGuard() {
        if (had)
            ::setenv(name.c_str(), old.c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
};

TEST(SettingsLocation, DataFolderFollowsXdgThenHome) {
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    ::setenv("XDG_DATA_HOME", "/data/here", 1);
    ::setenv("HOME", "/home/kid", 1);
    EXPECT_EQ(Settings::defaultFile(), fs::path("/data/here/dressmaker/settings.txt"));
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(Settings::defaultFile(), fs::path("/home/kid/.local/share/dressmaker/settings.txt"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Settings::defaultFile(), fs::path("/home/kid/.local/share/dressmaker/settings.txt"));
}

}  // namespace

namespace {

// A store kept in a backing other than a file (the browser's local storage): the same format and the
// same rules, through a fake backing that can be missing, broken or full.
struct FakeBacking : platform::SettingsBacking {
    Read readAs = Read::Missing;
    std::string text;
    bool writable = true;
    int writes = 0;
    Read read(std::string& out) override {
        if (readAs == Read::Ok) out = text;
        return readAs;
    }
    bool write(const std::string& t) override {
        ++writes;
        if (writable) text = t;
        return writable;
    }
    std::string name() const override { return "the fake store"; }
};

struct BackingCase {
    const char* what;
    platform::SettingsBacking::Read read;
    const char* text;
    std::map<std::string, int> values;
    std::vector<std::string> log;
};

class SettingsBacking : public ::testing::TestWithParam<BackingCase> {};

TEST_P(SettingsBacking, ReadsAsFoundOrEmptyWithOneLogLine) {
    const BackingCase& c = GetParam();
    auto backing = std::make_shared<FakeBacking>();
    backing->readAs = c.read;
    backing->text = c.text;
    Log::capture(true);
    Settings s(backing);
    EXPECT_EQ(s.all(), c.values) << c.what;
    EXPECT_EQ(Log::take(), c.log) << c.what;
    Log::capture(false);
}

using R = platform::SettingsBacking::Read;
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBacking,
    ::testing::Values(
        BackingCase{"nothing stored yet", R::Missing, "", {}, {}},
        BackingCase{"two keys", R::Ok, "Consent_Accepted=1\ndigit=7\n", {{"Consent_Accepted", 1}, {"digit", 7}}, {}},
        BackingCase{"garbage",
                    R::Ok,
                    "not settings",
                    {},
                    {"settings: the fake store is corrupt, starting empty"}},
        BackingCase{"storage turned off", R::Failed, "", {}, {"settings: cannot read the fake store, starting empty"}}));

TEST(SettingsBackingWrites, EveryChangeWritesTheWholeTextAndAFullStoreKeepsValuesInMemory) {
    auto backing = std::make_shared<FakeBacking>();
    Log::capture(true);
    {
        Settings s(backing);
        s.SetInt("digit", 3);
        s.SetInt("Consent_Accepted", 1);
        EXPECT_EQ(backing->text, "Consent_Accepted=1\ndigit=3\n");
    }
    backing->readAs = platform::SettingsBacking::Read::Ok;  // what was written is there next time
    Settings again(backing);
    EXPECT_EQ(again.GetInt("digit"), 3);

    backing->writable = false;
    again.SetInt("digit", 4);
    again.SetInt("digit", 5);
    EXPECT_EQ(again.GetInt("digit"), 5) << "kept in memory";
    EXPECT_EQ(Log::take(), std::vector<std::string>{"settings: cannot save the fake store, keeping values in memory"});
    Log::capture(false);
}

}  // namespace
