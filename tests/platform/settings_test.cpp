// Stored settings: values survive a restart, corrupt, missing and unwritable files never crash or lose
// what is in memory, and a save is atomic (no temporary files are left behind).
#include "platform/device/settings.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
    int badLines;                       // lines that cannot be read
    std::map<std::string, int> values;  // every readable key
};

class SettingsFiles : public SettingsFixture, public ::testing::WithParamInterface<FileCase> {};

// Every readable key is kept, whatever else the file holds: a bad line costs only itself (and one log
// line for the file), so one broken line cannot make the parent see the privacy notice again.
TEST_P(SettingsFiles, EveryReadableKeyIsKeptAndBadLinesAreSaidOnce) {
    const FileCase& c = GetParam();
    write(c.bytes);
    Settings s(file);
    std::vector<std::string> lines = Log::take();
    EXPECT_EQ(s.all(), c.values);
    if (c.badLines > 0) {
        EXPECT_EQ(lines,
                  (std::vector<std::string>{"settings: " + file.string() + " has " +
                                            std::to_string(c.badLines) + " unreadable line" +
                                            (c.badLines == 1 ? "" : "s") + ", keeping the other keys"}));
    } else {
        EXPECT_TRUE(lines.empty());
    }
    // The next write keeps them all and replaces the broken lines with good ones.
    s.SetInt("fresh", 9);
    std::map<std::string, int> expected = c.values;
    expected["fresh"] = 9;
    EXPECT_EQ(Settings(file).all(), expected);
    EXPECT_TRUE(Log::take().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Contents, SettingsFiles,
    ::testing::Values(FileCase{"Empty", "", 0, {}},
                      FileCase{"Good", "Coins=5\nStage=-2\n", 0, {{"Coins", 5}, {"Stage", -2}}},
                      FileCase{"NoFinalNewline", "Coins=5", 0, {{"Coins", 5}}},
                      FileCase{"WindowsLineEnds", "Coins=5\r\nStage=2\r\n", 0, {{"Coins", 5}, {"Stage", 2}}},
                      FileCase{"BlankLines", "\n\nCoins=5\n\n", 0, {{"Coins", 5}}},
                      FileCase{"Garbage", "this is not a settings file", 1, {}},
                      FileCase{"NotANumber", "Coins=lots\n", 1, {}}, FileCase{"NoKey", "=5\n", 1, {}},
                      FileCase{"TrailingText", "Coins=5 coins\n", 1, {}},
                      FileCase{"TooLarge", "Coins=99999999999\n", 1, {}},
                      FileCase{"HalfWritten", "Coins=5\nSta", 1, {{"Coins", 5}}},
                      FileCase{"Binary", std::string("\x00\x01\xff\xfe=\x02", 6), 1, {}},
                      FileCase{"OneBadLineAmongGoodOnes",
                               "Consent_Accepted=1\ndigit=eleven\nCoins=3\n",
                               1,
                               {{"Consent_Accepted", 1}, {"Coins", 3}}},
                      FileCase{"BadLinesAround",
                               "\x01\x02\nConsent_Accepted=1\n==\ndigit=11\nx\n",
                               3,
                               {{"Consent_Accepted", 1}, {"digit", 11}}},
                      FileCase{"KeyWithANul", std::string("a\0b=1\ndigit=11\n", 15), 1, {{"digit", 11}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that is there but cannot be read as one is never written over: the store keeps its values in
// memory, says so once when it starts and once when it cannot save, and leaves the file as it found it.
struct UnreadableCase {
    const char* name;
    void (*place)(const fs::path& file, const fs::path& dir);
};

class SettingsUnreadable : public SettingsFixture, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(SettingsUnreadable, IsLeftAsItIsAndTheValuesLiveInMemory) {
    GetParam().place(file, dir);
    std::error_code ec;
    const auto typeBefore = fs::symlink_status(file).type();
    Settings s(file);
    std::vector<std::string> lines = Log::take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("settings: cannot read " + file.string(), 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("keeping settings in memory"), std::string::npos) << lines[0];
    EXPECT_TRUE(s.all().empty());
    s.SetInt("Consent_Accepted", 1);
    s.SetInt("digit", 11);
    EXPECT_EQ(s.GetInt("digit"), 11);
    EXPECT_EQ(Log::take().size(), 1u);  // "cannot save", once
    EXPECT_EQ(fs::symlink_status(file).type(), typeBefore);
    // A link's target is neither read nor written.
    if (fs::exists(dir / "victim.txt")) {
        EXPECT_EQ(fs::file_size(dir / "victim.txt", ec), 9u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, SettingsUnreadable,
    ::testing::Values(
        UnreadableCase{"AFolder", [](const fs::path& f, const fs::path&) { fs::create_directories(f); }},
        // A FIFO must not block the start (nobody writes into it).
        UnreadableCase{"AFifo", [](const fs::path& f, const fs::path&) { ::mkfifo(f.c_str(), 0600); }},
        UnreadableCase{"ASymbolicLink",
                       [](const fs::path& f, const fs::path& d) {
                           std::ofstream(d / "victim.txt") << "digit=4\n\n";
                           fs::create_symlink(d / "victim.txt", f);
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// A link anywhere on the way to the file is not followed: nothing is read or made behind it.
TEST_F(SettingsFixture, ALinkInThePathIsNotFollowed) {
    fs::create_directories(dir / "real" / "dressmaker");
    std::ofstream(dir / "real" / "dressmaker" / "settings.txt") << "digit=4\n";
    fs::create_directory_symlink(dir / "real", dir / "link");
    Settings s(dir / "link" / "dressmaker" / "settings.txt");
    EXPECT_TRUE(s.all().empty());
    std::vector<std::string> lines = Log::take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("symbolic link"), std::string::npos) << lines[0];
    s.SetInt("digit", 11);
    std::ifstream in(dir / "real" / "dressmaker" / "settings.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "digit=4\n");
    // A link made where a missing folder would be made is not followed either.
    fs::create_directory_symlink(dir / "real", dir / "home");
    Settings deep(dir / "home" / "new" / "settings.txt");
    deep.SetInt("digit", 11);
    EXPECT_FALSE(fs::exists(dir / "real" / "new"));
}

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

// Another local user plants a link at the name of the save's temporary file: the save neither follows
// it nor writes through it, and the file it points to keeps its contents.
TEST_F(SettingsFixture, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "precious\n";
    Settings s(file);
    fs::create_symlink(victim, dir / ("settings.txt.tmp" + std::to_string(::getpid())));
    s.SetInt("Consent_Accepted", 1);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious\n");
    EXPECT_EQ(read(), "Consent_Accepted=1\n");
    EXPECT_TRUE(fs::is_symlink(dir / ("settings.txt.tmp" + std::to_string(::getpid()))) == false);
}

// The file and the folders the store makes are the player's alone.
TEST_F(SettingsFixture, TheFileAndTheFoldersItMakesAreOwnerOnly) {
    const fs::path deep = dir / "made" / "dressmaker" / "settings.txt";
    Settings s(deep);
    s.SetInt("digit", 11);
    struct stat st {};
    ASSERT_EQ(::stat(deep.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((dir / "made" / "dressmaker").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A start removes temporary files its dead saves left behind, and only those: another copy of the game
// may be saving right now, and files of other names are not the store's.
TEST_F(SettingsFixture, AStartRemovesTemporaryFilesOfSavesThatDied) {
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string deadTmp = "settings.txt.tmp" + std::to_string(dead);
    const std::string liveTmp = "settings.txt.tmp" + std::to_string(::getppid());
    for (const std::string& n :
         {deadTmp, liveTmp, std::string("settings.txt.tmpx"), std::string("notes.txt")})
        std::ofstream(dir / n) << "Coins=";
    write("digit=11\n");
    Settings s(file);
    EXPECT_EQ(s.GetInt("digit"), 11);
    std::vector<std::string> left = filesInDir();
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {"notes.txt", "settings.txt", liveTmp, "settings.txt.tmpx"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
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

// A relative XDG_DATA_HOME is ignored; a relative, empty or missing HOME is no home at all, and no
// shared temporary folder stands in for it (an unusable TMPDIR is never even looked at).
TEST(SettingsLocation, WithoutAnAbsoluteHomeThereIsNoFileAndTheStoreSaysSoOnce) {
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    EnvGuard tmp("TMPDIR");
    ::setenv("HOME", "/home/kid", 1);
    ::setenv("XDG_DATA_HOME", "data", 1);
    EXPECT_EQ(Settings::defaultFile(), fs::path("/home/kid/.local/share/dressmaker/settings.txt"));
    ::unsetenv("XDG_DATA_HOME");
    for (const char* tmpdir : {"/no/such/folder", "", "/etc/passwd"}) {
        ::setenv("TMPDIR", tmpdir, 1);
        ::unsetenv("HOME");
        EXPECT_EQ(Settings::defaultFile(), fs::path()) << tmpdir;
        ::setenv("HOME", "", 1);
        EXPECT_EQ(Settings::defaultFile(), fs::path()) << tmpdir;
        ::setenv("HOME", "kid", 1);
        EXPECT_EQ(Settings::defaultFile(), fs::path()) << tmpdir;
    }
    Log::capture(true);
    Log::take();
    Settings s(Settings::defaultFile());
    s.SetInt("Consent_Accepted", 1);
    s.SetInt("digit", 11);
    EXPECT_EQ(s.GetInt("Consent_Accepted"), 1);
    std::vector<std::string> lines = Log::take();
    Log::capture(false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("keeping settings in memory"), std::string::npos) << lines[0];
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
        BackingCase{
            "two keys", R::Ok, "Consent_Accepted=1\ndigit=7\n", {{"Consent_Accepted", 1}, {"digit", 7}}, {}},
        BackingCase{"garbage",
                    R::Ok,
                    "not settings",
                    {},
                    {"settings: the fake store has 1 unreadable line, keeping the other keys"}},
        BackingCase{"one bad line among good ones",
                    R::Ok,
                    "Consent_Accepted=1\ndigit=x\n",
                    {{"Consent_Accepted", 1}},
                    {"settings: the fake store has 1 unreadable line, keeping the other keys"}},
        BackingCase{"storage turned off",
                    R::Failed,
                    "",
                    {},
                    {"settings: cannot read the fake store, starting empty"}}));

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
    EXPECT_EQ(Log::take(),
              std::vector<std::string>{"settings: cannot save the fake store, keeping values in memory"});
    Log::capture(false);
}

}  // namespace
