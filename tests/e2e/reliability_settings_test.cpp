// Stored settings through whole games: the game writes "Consent_Accepted" at the menu and "digit" twice
// for each purchase at the cash register. A crash at any step of any of those writes leaves a file that
// a fresh start reads as the values before that write or after it; and a data folder that cannot be
// written (under a regular file, read-only, full from the start or part way) leaves the game playable
// to its end with the values in memory and the old file untouched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/reliability_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace reliability;
using Step = platform::Settings::SaveStep;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

struct Folder {
    fs::path dir;
    explicit Folder(const std::string& name)
        : dir(fs::temp_directory_path() / ("dm-reliability-" + std::to_string(::getpid()) + "-" + name)) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
};

TEST(ReliabilitySettings, ACrashAtAnyStepOfAnyWriteOfAGameLeavesTheOldOrTheNewFile) {
    Folder folder("crash");
    // The game once through without a crash, in a child: every step it reaches, and the file after
    // each completed write.
    const fs::path reference = folder.dir / "reference";
    fs::create_directories(reference);
    int refStatus = inChildren(1, [&](int) {
        std::ofstream steps(reference / "steps"), states(reference / "states");
        platform::Settings::setSaveHookForTests([&](Step s) {
            steps << static_cast<int>(s) << '\n' << std::flush;
            if (s == Step::Saved) states << slurp(reference / "settings.txt") << "--\n" << std::flush;
        });
        WholeGame game({.seed = 5, .settingsFile = reference / "settings.txt"});
        return game.play().ok ? 0 : 1;
    })[0];
    ASSERT_TRUE(WIFEXITED(refStatus) && WEXITSTATUS(refStatus) == 0) << refStatus;
    std::vector<Step> steps;
    {
        std::ifstream in(reference / "steps");
        for (int s = 0; in >> s;) steps.push_back(static_cast<Step>(s));
    }
    std::vector<std::string> states = {""};  // before the first write: no file
    {
        std::istringstream in(slurp(reference / "states"));
        std::string line, state;
        while (std::getline(in, line)) {
            if (line == "--")
                states.push_back(state), state.clear();
            else
                state += line + "\n";
        }
    }
    ASSERT_GE(states.size(), 3u) << "the game wrote its settings fewer than twice";

    // One child per step reached, killed there.
    const int crashes = static_cast<int>(steps.size());
    std::vector<int> status = inChildren(crashes, [&](int k) {
        fs::path dir = folder.dir / std::to_string(k);
        fs::create_directories(dir);
        int calls = 0;
        platform::Settings::setSaveHookForTests([&](Step) {
            if (calls++ == k) ::kill(::getpid(), SIGKILL);
        });
        WholeGame game({.seed = 5, .settingsFile = dir / "settings.txt"});
        game.play();
        return 3;  // never got there
    });
    int writesDone = 0;
    for (int k = 0; k < crashes; ++k) {
        SCOPED_TRACE("crash at step " + std::to_string(k) + " of " + std::to_string(crashes));
        EXPECT_TRUE(WIFSIGNALED(status[static_cast<std::size_t>(k)]));
        const fs::path file = folder.dir / std::to_string(k) / "settings.txt";
        const bool saved = steps[static_cast<std::size_t>(k)] == Step::Saved;
        const std::string& expected = states[static_cast<std::size_t>(writesDone + (saved ? 1 : 0))];
        EXPECT_EQ(fs::exists(file) ? slurp(file) : "", expected);
        platform::Log::capture(true);
        platform::Settings again(file);
        EXPECT_TRUE(platform::Log::take().empty()) << "a fresh start found the file broken";
        platform::Log::capture(false);
        if (saved) ++writesDone;
    }
    EXPECT_EQ(writesDone + 1, static_cast<int>(states.size()));
    std::printf("Settings: %d crashes, one at each step of the %d writes of a game\n", crashes, writesDone);

    // A game started on what a crash in the middle left behind plays to its end and saves again.
    const fs::path middle = folder.dir / std::to_string(crashes / 2) / "settings.txt";
    int next = inChildren(1, [&](int) {
        WholeGame game({.seed = 6, .settingsFile = middle});
        return game.play().ok && game.settings.GetInt("Consent_Accepted") == 1 ? 0 : 1;
    })[0];
    EXPECT_TRUE(WIFEXITED(next) && WEXITSTATUS(next) == 0);
    platform::Settings after(middle);
    EXPECT_EQ(after.GetInt("Consent_Accepted"), 1);
    EXPECT_EQ(after.GetInt("digit"), 11);
}

// ---------------------------------------------------------------- a data folder that cannot be written

struct FolderFault {
    const char* name;
    enum { UnderAFile, ReadOnly, FullFromTheStart, FullPartWay } kind;
};

TEST(ReliabilitySettings, AnUnwritableOrFullDataFolderLeavesTheGamePlayableAndTheOldFileAsItWas) {
    const FolderFault faults[] = {{"under a regular file", FolderFault::UnderAFile},
                                  {"read-only", FolderFault::ReadOnly},
                                  {"full from the start", FolderFault::FullFromTheStart},
                                  {"full part way through a write", FolderFault::FullPartWay}};
    const int n = static_cast<int>(std::size(faults));
    Folder folder("unwritable");
    const std::string old = "Consent_Accepted=0\ndigit=4\nzzz=1\n";
    std::vector<fs::path> files;
    for (const FolderFault& f : faults) {
        fs::path dir = folder.dir / std::to_string(files.size());
        fs::create_directories(dir);
        if (f.kind == FolderFault::UnderAFile) {
            spit(dir / "plain", "x");
            files.push_back(dir / "plain" / "dressmaker" / "settings.txt");
            continue;
        }
        spit(dir / "settings.txt", old);
        if (f.kind == FolderFault::ReadOnly)
            fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
        files.push_back(dir / "settings.txt");
    }
    std::vector<std::string> results = inWorkers(
        n,
        [&](int i) -> std::string {
            const FolderFault& f = faults[i];
            if (f.kind == FolderFault::ReadOnly && ::geteuid() == 0 &&
                (::setgid(65534) != 0 || ::setuid(65534) != 0))
                return "cannot drop to an unprivileged user";
            if (f.kind == FolderFault::FullFromTheStart || f.kind == FolderFault::FullPartWay) {
                ::signal(SIGXFSZ, SIG_IGN);
                rlim_t limit = f.kind == FolderFault::FullFromTheStart ? 0 : 12;  // a line and a half
                rlimit r{limit, limit};
                if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return "cannot limit the file size";
            }
            WholeGame game({.seed = 8, .settingsFile = files[static_cast<std::size_t>(i)]});
            autoplay::RunResult r = game.play();
            if (!r.ok) return "stuck: " + r.reason;
            int saveFailures = 0;
            for (const std::string& line : platform::Log::take())
                if (line.rfind("settings: cannot save", 0) == 0) ++saveFailures;
            std::ostringstream s;
            s << "ok " << game.settings.GetInt("Consent_Accepted") << ' ' << saveFailures;
            return s.str();
        },
        n);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(faults[i].name);
        EXPECT_EQ(results[static_cast<std::size_t>(i)], "ok 1 1");  // played, consent in memory, one log line
        const fs::path& file = files[static_cast<std::size_t>(i)];
        if (faults[i].kind == FolderFault::UnderAFile) {
            EXPECT_FALSE(fs::exists(file));
        } else {
            EXPECT_EQ(slurp(file), old);
            std::vector<std::string> left;
            for (const auto& e : fs::directory_iterator(file.parent_path()))
                left.push_back(e.path().filename());
            EXPECT_EQ(left, std::vector<std::string>{"settings.txt"});
        }
    }
}

}  // namespace
