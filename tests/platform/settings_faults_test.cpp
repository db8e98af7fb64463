// Stored settings under faults: a crash at every step of a save, a data folder that fills up in the
// middle of a write, and a folder the game may not write to. Whatever happens, the file on disk holds
// either the values before the write or the values after it, never a broken file, and the game keeps
// the new value in memory.
//
// Each fault runs in a child process: a crash is the child killed at the step (SIGKILL: no destructor
// runs, nothing buffered reaches the disk), a full disk is a file-size limit on the child, and a
// read-only folder is the child run as an unprivileged user where the tests run as root.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/device/log.hpp"
#include "platform/device/settings.hpp"

namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::Settings;
using Step = Settings::SaveStep;
using Values = std::map<std::string, int>;

constexpr Step kSteps[] = {Step::OpenTemporary, Step::Write,  Step::Flush,
                           Step::Close,         Step::Rename, Step::Saved};

const char* name(Step s) {
    switch (s) {
        case Step::OpenTemporary:
            return "OpenTemporary";
        case Step::Write:
            return "Write";
        case Step::Flush:
            return "Flush";
        case Step::Close:
            return "Close";
        case Step::Rename:
            return "Rename";
        case Step::Saved:
            return "Saved";
    }
    return "?";
}

}  // namespace

namespace platform {
void PrintTo(Settings::SaveStep s, std::ostream* os) {
    *os << name(s);
}
}  // namespace platform

namespace {

// Runs `body` in a child process and returns its wait status.
int inChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

struct SettingsFaults : ::testing::Test {
    fs::path dir;
    fs::path file;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string n = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : n)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / ("dm-settings-faults-" + std::to_string(::getpid()) + "-" + n);
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "settings.txt";
        Log::capture(true);
    }
    void TearDown() override {
        Settings::setSaveHookForTests(nullptr);
        Log::capture(false);
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }

    std::string bytes() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Writes a settings file as the game would have left it.
    void store(const Values& v) const {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        for (const auto& [k, x] : v) out << k << '=' << x << '\n';
    }
    // The values read back by a fresh start of the game, which must find the file sound.
    Values readBack() const {
        Log::take();
        Settings s(file);
        std::vector<std::string> lines = Log::take();
        EXPECT_TRUE(lines.empty()) << "reading after the fault: " << lines.front();
        return s.all();
    }
    std::vector<std::string> temporaries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename() != "settings.txt") out.push_back(e.path().filename().string());
        return out;
    }
};

// A store too large for the stream's buffer, so that the write step itself already puts part of it
// into the temporary file.
Values manyKeys() {
    Values v;
    for (int i = 0; i < 2000; ++i) v["key number " + std::to_string(i)] = i * 7919;
    return v;
}

// ---------------------------------------------------------------- a crash at every step

struct CrashCase {
    const char* name;
    Values before;  // on disk before the write (empty: no file yet)
};

void PrintTo(const CrashCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsCrash : public SettingsFaults,
                      public ::testing::WithParamInterface<std::tuple<CrashCase, Step>> {};

TEST_P(SettingsCrash, LeavesTheOldValuesOrTheNewOnesAndTheNextWriteWorks) {
    const auto& [c, step] = GetParam();
    if (!c.before.empty()) store(c.before);
    Values after = c.before;
    after["Consent_Accepted"] = 1;

    int status = inChild([&, step = step] {
        Settings s(file);
        Settings::setSaveHookForTests([step](Step at) {
            if (at == step) ::kill(::getpid(), SIGKILL);
        });
        s.SetInt("Consent_Accepted", 1);
        return 3;  // the step was never reached
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    Values found = readBack();
    if (step == Step::Saved) {
        EXPECT_EQ(found, after);
    } else {
        EXPECT_EQ(found, c.before);
        EXPECT_EQ(fs::exists(file), !c.before.empty());
    }
    // Only the dead process's own temporary file can be left over, and the next start removes it.
    EXPECT_LE(temporaries().size(), 1u);
    Settings next(file);
    EXPECT_TRUE(temporaries().empty());
    next.SetInt("digit", 11);
    Values expected = found;
    expected["digit"] = 11;
    EXPECT_EQ(readBack(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, SettingsCrash,
    ::testing::Combine(::testing::Values(CrashCase{"FirstWrite", {}},
                                         CrashCase{"Overwrite", {{"Consent_Accepted", 0}, {"digit", 4}}},
                                         CrashCase{"LargeStore", manyKeys()}),
                       ::testing::ValuesIn(kSteps)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + name(std::get<1>(info.param));
    });

// ---------------------------------------------------------------- a full disk

// The data folder fills up after `limit` bytes of the temporary file: the write fails part way, the
// file on disk keeps the old values byte for byte, nothing half-written is left, and the game goes on
// with the new value in memory and one log line.
TEST_F(SettingsFaults, ADiskThatFillsUpMidWriteKeepsTheOldFileAndTheNewValueInMemory) {
    const Values before = manyKeys();
    store(before);
    const std::string old = bytes();
    for (rlim_t limit : {rlim_t{0}, rlim_t{10}, rlim_t{4096}, rlim_t{old.size() - 1}}) {
        SCOPED_TRACE("full after " + std::to_string(limit) + " bytes");
        int status = inChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
            rlimit r{limit, limit};
            if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return 10;
            Settings s(file);
            Log::take();
            s.SetInt("Consent_Accepted", 1);
            s.SetInt("digit", 11);
            if (s.GetInt("Consent_Accepted") != 1 || s.GetInt("digit") != 11) return 11;
            std::vector<std::string> lines = Log::take();
            if (lines.size() != 1 || lines[0].find("cannot save") == std::string::npos) return 12;
            return 0;
        });
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(bytes(), old);
        EXPECT_TRUE(temporaries().empty());
    }
    EXPECT_EQ(readBack(), before);
}

// ---------------------------------------------------------------- a folder the game may not write to

TEST_F(SettingsFaults, AReadOnlyDataFolderKeepsTheOldFileAndTheNewValueInMemory) {
    store({{"Consent_Accepted", 1}, {"digit", 4}});
    const std::string old = bytes();
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    int status = inChild([&] {
        // Root writes through permissions: the child plays as nobody.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
        Settings s(file);
        if (s.GetInt("digit") != 4) return 11;  // still readable
        Log::take();
        s.SetInt("digit", 11);
        s.SetInt("digit", 6);
        if (s.GetInt("digit") != 6) return 12;
        std::vector<std::string> lines = Log::take();
        if (lines.size() != 1 || lines[0].find("cannot save") == std::string::npos) return 13;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(bytes(), old);
    EXPECT_TRUE(temporaries().empty());
}

// ---------------------------------------------------------------- the hook itself

// The steps come in their order, once per save, and a save with the hook behaves as one without.
TEST_F(SettingsFaults, TheHookSeesEveryStepOfASaveInOrder) {
    std::vector<Step> seen;
    Settings::setSaveHookForTests([&](Step s) { seen.push_back(s); });
    Settings s(file);
    s.SetInt("digit", 3);
    EXPECT_EQ(seen, std::vector<Step>(std::begin(kSteps), std::end(kSteps)));
    EXPECT_EQ(bytes(), "digit=3\n");
    // A save that cannot be made stops where it failed: no rename, no "saved".
    seen.clear();
    Settings blocked(dir / "settings.txt" / "inside.txt");  // under a regular file
    blocked.SetInt("digit", 4);
    EXPECT_EQ(seen, std::vector<Step>{Step::OpenTemporary});
}

}  // namespace
