// Bad input to the program, tried on the built executable: unknown options, bad numbers, files that
// cannot be read or written, no art, no display, a display that cannot be reached, no sound. Each run
// must end with a clear message and the right exit code (2 for input it cannot use; 0 where the game
// can still run, headless or silent), and must leave the player's stored settings as they were.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/control/control_socket.hpp"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int rc = -1;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A folder of its own for each test: the player's data folder with a settings file in it.
struct ReliabilityProgram : ::testing::Test {
    fs::path dir;
    fs::path settings;
    const std::string stored = "Consent_Accepted=1\ndigit=11\n";
    rlim_t fileSizeLimit = RLIM_INFINITY;  // for the runs started from now on
    rlim_t memoryLimit = RLIM_INFINITY;    // of address space, likewise

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / ("dm-program-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "data" / "dressmaker");
        settings = dir / "data" / "dressmaker" / "settings.txt";
        std::ofstream(settings, std::ios::binary) << stored;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs the game with `args` and only the environment given (plus a home, a data folder and the
    // sanitizers' options), for at most `seconds`.
    Outcome run(const std::vector<std::string>& args, const std::vector<std::string>& env,
                double seconds = 60.0) {
        return finish(start(args, env), seconds);
    }

    // Starts the game as `run` does, without waiting for it.
    pid_t start(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        std::vector<std::string> argv = {DRESSMAKER_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> envp = {"PATH=/usr/bin:/bin", "HOME=" + dir.string(),
                                         "XDG_DATA_HOME=" + (dir / "data").string()};
        for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"})
            if (const char* v = std::getenv(keep)) envp.push_back(std::string(keep) + "=" + v);
        // The system's D-Bus library keeps the session bus connection SDL opens to the end of the process
        // (this SDL does not shut it down): the sanitized build's leak check is told so.
        const fs::path suppressions = dir / "lsan.supp";
        // Likewise fontconfig keeps a pattern of the first font match (the picture's text) to the end.
        std::ofstream(suppressions) << "leak:libdbus-1.so\nleak:libfontconfig.so\n";
        envp.push_back("LSAN_OPTIONS=suppressions=" + suppressions.string() + ":print_suppressions=0");
        // "NAME=value" sets NAME (replacing the default above); "!NAME" leaves NAME unset.
        for (const std::string& v : env) {
            const bool unset = !v.empty() && v[0] == '!';
            const std::string prefix = (unset ? v.substr(1) : v.substr(0, v.find('='))) + "=";
            std::erase_if(envp, [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
            if (!unset) envp.push_back(v);
        }
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid == 0) {
            std::vector<char*> a, e;
            for (std::string& s : argv) a.push_back(s.data());
            for (std::string& s : envp) e.push_back(s.data());
            a.push_back(nullptr);
            e.push_back(nullptr);
            if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr))
                ::_exit(126);
            if (fileSizeLimit != RLIM_INFINITY) {
                // A disk that is full after this many bytes of any one file: a write past it fails.
                ::signal(SIGXFSZ, SIG_IGN);
                rlimit lim{fileSizeLimit, fileSizeLimit};
                if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(125);
            }
            if (memoryLimit != RLIM_INFINITY) {
                rlimit lim{memoryLimit, memoryLimit};
                if (::setrlimit(RLIMIT_AS, &lim) != 0) ::_exit(125);
            }
            ::chdir(dir.c_str());
            ::execve(a[0], a.data(), e.data());
            ::_exit(127);
        }
        return pid;
    }

    // Waits for a game started by `start`, for at most `seconds`.
    Outcome finish(pid_t pid, double seconds = 60.0) {
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        Outcome r;
        int status = 0;
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                r.err = "(killed after " + std::to_string(seconds) + " s)\n";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = slurp(out);
        r.err += slurp(err);
        return r;
    }

    void expectSettingsKept() const { EXPECT_EQ(slurp(settings), stored) << "the player's settings changed"; }
};

// ---------------------------------------------------------------- the command line

struct BadArgs {
    const char* name;
    std::vector<std::string> args;
    const char* message;  // in the error line
};

class ReliabilityProgramArguments : public ReliabilityProgram,
                                    public ::testing::WithParamInterface<BadArgs> {};

TEST_P(ReliabilityProgramArguments, SaySoShowTheUsageAndExitWithTwo) {
    const BadArgs& c = GetParam();
    Outcome r = run(c.args, {});
    EXPECT_EQ(r.rc, 2) << r.err;
    EXPECT_NE(r.err.find(std::string("dressmaker: ") + c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: dressmaker"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");  // no game ran
    expectSettingsKept();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReliabilityProgramArguments,
    ::testing::Values(
        BadArgs{"UnknownOption", {"--bogus"}, "unknown option '--bogus'"},
        BadArgs{"SingleDash", {"-x"}, "unknown option '-x'"},
        BadArgs{"StrayWord", {"--headless", "play"}, "unknown option 'play'"},
        BadArgs{"MissingValue", {"--headless", "--seed"}, "--seed needs a value"},
        BadArgs{"NegativeSeed", {"--seed", "-1"}, "--seed needs a whole number, got '-1'"},
        BadArgs{"SeedWithText", {"--seed", "12abc"}, "--seed needs a whole number, got '12abc'"},
        BadArgs{"SeedTooLarge", {"--seed", "99999999999999999999999"}, "--seed needs a whole number"},
        BadArgs{"SecondsNotANumber", {"--seconds", "nan"}, "--seconds needs a number of seconds, got 'nan'"},
        BadArgs{"SecondsNegative", {"--seconds", "-5"}, "--seconds needs a number of seconds"},
        BadArgs{"SecondsOverflow", {"--seconds", "1e400"}, "--seconds needs a number of seconds"},
        BadArgs{"AtNotANumber", {"--at", "soon"}, "--at needs a number of seconds, got 'soon'"},
        // Runs that would go on for ever without a word.
        BadArgs{
            "SecondsAstronomical", {"--headless", "--seconds", "1e20"}, "--seconds must be at most 86400"},
        BadArgs{"AtAstronomical",
                {"--screenshot", "x.png", "--scene", "0MainScene", "--at", "1e20"},
                "--at must be at most 86400"},
        BadArgs{"SizeTooLarge",
                {"--screenshot", "x.png", "--size", "50000x50000"},
                "--size must be at most 16384x16384"},
        BadArgs{"SizeOverflowsInt", {"--size", "99999999999x10"}, "--size needs WIDTHxHEIGHT"},
        BadArgs{"ScreenshotNamesNoFile", {"--screenshot", ""}, "--screenshot needs a file name"},
        BadArgs{"RecordNamesNoFile", {"--headless", "--record", ""}, "--record needs a file name"},
        BadArgs{"ReplayNamesNoFile", {"--headless", "--replay", ""}, "--replay needs a file name"},
        BadArgs{"SizeZero", {"--size", "0x100"}, "--size needs WIDTHxHEIGHT, got '0x100'"},
        BadArgs{"SizeOneNumber", {"--size", "800"}, "--size needs WIDTHxHEIGHT, got '800'"},
        BadArgs{"PortTooLarge", {"--control-port", "70000"}, "--control-port needs a port number 1 to 65535"},
        BadArgs{"PortZero", {"--control-port", "0"}, "--control-port needs a port number 1 to 65535"},
        BadArgs{"AdsModeUnknown", {"--ads", "sometimes"}, "--ads must be fill, nofill, fail or offline"},
        BadArgs{"RecordAndReplay",
                {"--record", "a.rec", "--replay", "b.rec"},
                "--record and --replay cannot be used together"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReliabilityProgram, HelpGoesToStandardOutputWithZero) {
    Outcome r = run({"--help"}, {});
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out.rfind("usage: dressmaker", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
}

// ---------------------------------------------------------------- files and names

TEST_F(ReliabilityProgram, FilesAndNamesItCannotUseEndWithTwoBeforeAnyGame) {
    std::ofstream(dir / "garbage.rec") << "this is not a recording\n";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--headless", "--scene", "Nowhere"}, "no scene named 'Nowhere'"},
        {{"--headless", "--replay", "missing.rec"}, "cannot read replay 'missing.rec'"},
        {{"--headless", "--replay", "garbage.rec"}, "bad replay 'garbage.rec'"},
        // Said before the game is played, not after the whole run.
        {{"--headless", "--autoplay", "--record", "no/such/folder/x.rec"},
         "cannot write recording 'no/such/folder/x.rec'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        Outcome r = run(c.args, {});
        EXPECT_EQ(r.rc, 2) << r.err;
        EXPECT_NE(r.err.find("dressmaker: " + c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("] scene "), std::string::npos) << r.out;
    }
    expectSettingsKept();
}

TEST_F(ReliabilityProgram, WithoutItsArtTheGameIsNotShownAndSaysWhy) {
    const std::vector<std::string> noArt = {"DRESSMAKER_ASSETS=" + (dir / "no-assets").string(),
                                            "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "DISPLAY=:0"};
    const std::string message = "dressmaker: no art folder in the assets folder '" +
                                (dir / "no-assets").string() + "' (DRESSMAKER_ASSETS)";
    Outcome window = run({"--seconds", "1"}, noArt);
    EXPECT_EQ(window.rc, 2) << window.err;
    EXPECT_NE(window.err.find(message), std::string::npos) << window.err;
    Outcome shot = run({"--screenshot", "menu.png", "--scene", "0MainScene", "--at", "1"}, noArt);
    EXPECT_EQ(shot.rc, 2) << shot.err;
    EXPECT_NE(shot.err.find(message), std::string::npos) << shot.err;
    EXPECT_FALSE(fs::exists(dir / "menu.png"));
    // The headless game needs no art.
    Outcome headless = run({"--headless", "--autoplay"}, noArt);
    EXPECT_EQ(headless.rc, 0) << headless.err;
    EXPECT_NE(headless.out.find("autoplay done"), std::string::npos) << headless.out;
    expectSettingsKept();
}

// ---------------------------------------------------------------- display and sound

TEST_F(ReliabilityProgram, WithoutADisplayTheGameRunsHeadlessAndSaysSo) {
    Outcome r = run({"--autoplay"}, {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.err.find("dressmaker: no display"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("autoplay done"), std::string::npos) << r.out;
    expectSettingsKept();
}

// A display that is named but cannot be reached: SDL would fall back to drawing nowhere, and a window
// nobody can see or close would run on. The game runs headless instead, and says so.
TEST_F(ReliabilityProgram, ADisplayThatCannotBeReachedRunsHeadlessAndSaysSo) {
    Outcome r = run({"--seconds", "2"}, {"DISPLAY=:4517", "SDL_AUDIODRIVER=dummy"}, 30.0);
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.err.find("dressmaker: no window could be opened; running headless"), std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("] stopped after "), std::string::npos) << r.out;
    expectSettingsKept();
}

// No home (HOME unset, or not an absolute path) and no usable temporary folder: the game plays with its
// settings in memory and says so once; it never puts them in a shared temporary folder.
TEST_F(ReliabilityProgram, WithoutAHomeTheGamePlaysWithSettingsInMemoryAndSaysSoOnce) {
    for (const char* tmpdir : {"TMPDIR=/no/such/folder", "TMPDIR=", "TMPDIR=/etc/passwd"}) {
        for (const char* home : {"!HOME", "HOME=relative/home"}) {
            SCOPED_TRACE(std::string(tmpdir) + " " + home);
            Outcome r = run({"--headless", "--seconds", "4"}, {"!XDG_DATA_HOME", home, tmpdir}, 30.0);
            EXPECT_EQ(r.rc, 0) << r.err;
            EXPECT_NE(r.out.find("] stopped after "), std::string::npos) << r.out;
            const std::string said = "settings: no usable home folder";
            ASSERT_NE(r.err.find(said), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find(said, r.err.find(said) + 1), std::string::npos) << r.err;
            EXPECT_FALSE(fs::exists(dir / "relative")) << "a store relative to the working folder";
        }
    }
    expectSettingsKept();
}

TEST_F(ReliabilityProgram, WithoutASoundDeviceTheGamePlaysSilently) {
    Outcome r = run({"--seconds", "1"},
                    {"DISPLAY=:0", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=nosuchdevice"}, 30.0);
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.err.find("sound off: no audio"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("window: "), std::string::npos) << r.err;  // the window ran its second
    expectSettingsKept();
}

// ---------------------------------------------------------------- art and screenshots

// An art folder with no SVG in it is no art: the window and the screenshot say so and exit with 2.
TEST_F(ReliabilityProgram, AnEmptyArtFolderIsNoArt) {
    fs::create_directories(dir / "empty-assets" / "art");
    std::ofstream(dir / "empty-assets" / "art" / "README.md") << "art goes here\n";
    const std::vector<std::string> env = {"DRESSMAKER_ASSETS=" + (dir / "empty-assets").string(),
                                          "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "DISPLAY=:0"};
    const std::string message = "dressmaker: the art folder '" + (dir / "empty-assets" / "art").string() +
                                "' holds no SVG file (DRESSMAKER_ASSETS)";
    Outcome window = run({"--seconds", "1"}, env);
    EXPECT_EQ(window.rc, 2) << window.err;
    EXPECT_NE(window.err.find(message), std::string::npos) << window.err;
    Outcome shot = run({"--screenshot", "menu.png", "--scene", "0MainScene", "--at", "1"}, env);
    EXPECT_EQ(shot.rc, 2) << shot.err;
    EXPECT_NE(shot.err.find(message), std::string::npos) << shot.err;
    EXPECT_FALSE(fs::exists(dir / "menu.png"));
    expectSettingsKept();
}

// A FIFO where a picture should be (nobody writes into it) is a picture that cannot be read, not a game
// that waits for ever: the menu is drawn with its placeholder.
TEST_F(ReliabilityProgram, AFifoInPlaceOfAPictureDoesNotBlock) {
    const fs::path art = dir / "fifo-assets" / "art";
    fs::create_directories(art);
    for (const auto& e : fs::directory_iterator(fs::path(DRESSMAKER_ASSETS_DIR) / "art"))
        fs::create_symlink(e.path(), art / e.path().filename());
    fs::remove(art / "button_accept.svg");
    ASSERT_EQ(::mkfifo((art / "button_accept.svg").c_str(), 0600), 0);
    Outcome r = run({"--screenshot", "menu.png", "--scene", "0MainScene", "--at", "1"},
                    {"DRESSMAKER_ASSETS=" + (dir / "fifo-assets").string(), "SDL_VIDEODRIVER=dummy",
                     "SDL_AUDIODRIVER=dummy"},
                    60.0);
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(dir / "menu.png"));
}

// A disk that fills up while the PNG is written: the run says so and exits with 2, and leaves neither an
// empty or cut PNG nor a temporary file.
TEST_F(ReliabilityProgram, AScreenshotOntoAFullDiskFailsAndLeavesNoFile) {
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    // (Its messages go to files of their own, which stay well within the limit.)
    for (rlim_t limit : {rlim_t{8192}, rlim_t{100000}}) {
        SCOPED_TRACE("full after " + std::to_string(limit) + " bytes");
        fileSizeLimit = limit;
        Outcome r = run({"--screenshot", "menu.png", "--scene", "0MainScene", "--at", "1"}, env);
        EXPECT_EQ(r.rc, 2) << r.err;
        EXPECT_NE(r.err.find("dressmaker: cannot write screenshot 'menu.png'"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("wrote "), std::string::npos) << r.out;
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().rfind("menu.png", 0), std::string::npos) << e.path();
    }
    fileSizeLimit = RLIM_INFINITY;
    Outcome ok = run({"--screenshot", "menu.png", "--scene", "0MainScene", "--at", "1"}, env);
    EXPECT_EQ(ok.rc, 0) << ok.err;
    EXPECT_GT(fs::file_size(dir / "menu.png"), 100000u);
    expectSettingsKept();
}

// The largest picture the command line takes, where the machine has not the memory for it: the run
// says it cannot draw it and exits with 2 (no crash inside the renderer, no file).
TEST_F(ReliabilityProgram, APictureTooLargeForTheMemoryIsSaidAndExitsWithTwo) {
#ifdef DRESSMAKER_SANITIZED
    GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than any limit leaves";
#endif
    memoryLimit = rlim_t{700} << 20;
    Outcome r = run({"--screenshot", "big.png", "--scene", "0MainScene", "--size", "16384x16384"},
                    {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.rc, 2) << r.err;
    EXPECT_NE(r.err.find("dressmaker: cannot draw a 16384x16384 picture"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "big.png"));
    expectSettingsKept();
}

// --autoplay --seconds N stops at N seconds of game time: the time limit asked for, not a stuck game.
TEST_F(ReliabilityProgram, AutoplayStopsAtTheTimeLimitItWasGiven) {
    for (const char* seconds : {"0.5", "5", "20"}) {
        SCOPED_TRACE(seconds);
        Outcome r = run({"--headless", "--autoplay", "--seconds", seconds}, {});
        EXPECT_EQ(r.rc, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("autoplay stopped at the time limit (--seconds ") + seconds + ")"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("stuck"), std::string::npos) << r.out;
        EXPECT_EQ(r.err.find("stuck"), std::string::npos) << r.err;
    }
    expectSettingsKept();
}

// ---------------------------------------------------------------- recordings

// The lines of a file that start with `prefix`.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
        pos = nl == std::string::npos ? text.size() : nl + 1;
    }
    return out;
}

// A recording is written as the game goes, under a temporary name: an earlier recording of the same name
// stays whole meanwhile. SIGINT or SIGTERM ends the run after its frame, with the exit code of the signal,
// and puts a finished recording in place that replays to the same world hash.
TEST_F(ReliabilityProgram, AnInterruptedRecordingIsPutInPlaceAndReplaysToWhereItStopped) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig == SIGINT ? "SIGINT" : "SIGTERM");
        std::ofstream(dir / "run.rec") << "an earlier recording\n";
        pid_t pid = start({"--headless", "--seconds", "86400", "--record", "run.rec"}, {});
        const fs::path partial = dir / ("run.rec.tmp" + std::to_string(pid));
        // Frames reach the disk while the game runs (at least every second of game time).
        bool growing = false;
        for (int i = 0; i < 2000 && !growing; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            growing = linesStartingWith(slurp(partial), "f ").size() > 600;
        }
        EXPECT_TRUE(growing) << "nothing recorded on disk while the game ran";
        EXPECT_EQ(slurp(dir / "run.rec"), "an earlier recording\n");
        ::kill(pid, sig);
        Outcome r = finish(pid, 60.0);
        EXPECT_EQ(r.rc, 128 + sig) << r.err;
        EXPECT_NE(
            r.err.find(std::string("dressmaker: interrupted by ") + (sig == SIGINT ? "SIGINT" : "SIGTERM")),
            std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(partial));
        const std::string rec = slurp(dir / "run.rec");
        std::vector<std::string> hash = linesStartingWith(rec, "hash ");
        ASSERT_EQ(hash.size(), 1u) << rec.substr(0, 200);
        Outcome replay = run({"--headless", "--replay", "run.rec"}, {});
        EXPECT_EQ(replay.rc, 0) << replay.err;
        EXPECT_NE(replay.out.find("world hash " + hash[0].substr(5)), std::string::npos) << replay.out;
    }
    expectSettingsKept();
}

// With a display, --record still records (and --replay still replays): both run headless and say so,
// instead of opening a window that silently does neither.
TEST_F(ReliabilityProgram, RecordingWithADisplayRecordsHeadless) {
    const std::vector<std::string> env = {"DISPLAY=:0", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    Outcome rec = run({"--seconds", "2", "--record", "w.rec"}, env);
    EXPECT_EQ(rec.rc, 0) << rec.err;
    EXPECT_NE(rec.err.find("dressmaker: --record and --replay run headless"), std::string::npos) << rec.err;
    EXPECT_EQ(linesStartingWith(slurp(dir / "w.rec"), "f ").size(), 120u);
    Outcome replay = run({"--replay", "w.rec"}, env);
    EXPECT_EQ(replay.rc, 0) << replay.err;
    EXPECT_NE(replay.out.find("replay done: 120 frames"), std::string::npos) << replay.out;
    expectSettingsKept();
}

// A run that fails before its game starts (the control port is in use) leaves an earlier recording of
// the same name as it was, and no temporary file.
TEST_F(ReliabilityProgram, ARunThatCannotStartKeepsAnEarlierRecording) {
    const int busy = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(busy, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(busy, 1), 0);
    socklen_t len = sizeof addr;
    ::getsockname(busy, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string port = std::to_string(ntohs(addr.sin_port));
    std::ofstream(dir / "keep.rec") << "an earlier recording\n";
    Outcome r = run({"--headless", "--control-port", port, "--record", "keep.rec"}, {});
    ::close(busy);
    EXPECT_EQ(r.rc, 2) << r.err;
    EXPECT_NE(r.err.find("dressmaker: cannot listen on 127.0.0.1:" + port), std::string::npos) << r.err;
    EXPECT_EQ(slurp(dir / "keep.rec"), "an earlier recording\n");
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("keep.rec.tmp"), std::string::npos) << e.path();
}

// A recording ends with the world hash of its last frame: a replay that ends elsewhere (here the
// recording's seed was changed) exits with 1 and says so; line ends written by another system change
// nothing; a recording cut short replays up to where it stopped and says it has nothing to compare.
TEST_F(ReliabilityProgram, AReplayThatEndsElsewhereSaysSoAndFails) {
    Outcome rec = run({"--headless", "--autoplay", "--seed", "4", "--record", "game.rec"}, {});
    ASSERT_EQ(rec.rc, 0) << rec.err;
    const std::string good = slurp(dir / "game.rec");
    const std::vector<std::string> hash = linesStartingWith(good, "hash ");
    ASSERT_EQ(hash.size(), 1u);
    EXPECT_EQ(good.substr(good.size() - hash[0].size() - 1), hash[0] + "\n");  // the last line

    std::string reseeded = good;
    reseeded.replace(reseeded.find("seed 4\n"), 7, "seed 5\n");
    std::ofstream(dir / "reseeded.rec") << reseeded;
    std::string crlf;
    for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::ofstream(dir / "crlf.rec") << crlf;
    std::string cut = good.substr(0, good.size() / 2);
    cut.erase(cut.rfind('\n') + 1);
    std::ofstream(dir / "cut.rec") << cut;

    Outcome same = run({"--headless", "--replay", "game.rec"}, {});
    EXPECT_EQ(same.rc, 0) << same.err;
    EXPECT_NE(same.out.find("world hash " + hash[0].substr(5)), std::string::npos) << same.out;
    Outcome elsewhere = run({"--headless", "--replay", "reseeded.rec"}, {});
    EXPECT_EQ(elsewhere.rc, 1) << elsewhere.err;
    EXPECT_NE(elsewhere.err.find("dressmaker: the replay 'reseeded.rec' ended elsewhere"), std::string::npos)
        << elsewhere.err;
    Outcome windows = run({"--headless", "--replay", "crlf.rec"}, {});
    EXPECT_EQ(windows.rc, 0) << windows.err;
    EXPECT_NE(windows.out.find("world hash " + hash[0].substr(5)), std::string::npos) << windows.out;
    Outcome shortened = run({"--headless", "--replay", "cut.rec"}, {});
    EXPECT_EQ(shortened.rc, 0) << shortened.err;
    EXPECT_NE(shortened.err.find("has no final world hash"), std::string::npos) << shortened.err;
    expectSettingsKept();
}

// Connects to the game's control port on 127.0.0.1, trying for up to 10 s while the game starts.
int connectToGame(int port) {
    for (int i = 0; i < 1000; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

int freePort() {
    app::ControlServer probe(0);  // a free port, given back at once
    return probe.port();
}

// A client of the window's control port that sends commands and never reads an answer: the game keeps
// its frames, drops the client once its unread answers pass the limit, and --seconds still ends the run.
TEST_F(ReliabilityProgram, AWindowClientThatDoesNotReadCannotFreezeTheGame) {
    const int port = freePort();
    pid_t pid = start({"--control-port", std::to_string(port), "--seconds", "4", "--scene", "2shopping"},
                      {"DISPLAY=:0", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    int fd = connectToGame(port);
    ASSERT_GE(fd, 0);
    int small = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    std::string burst;
    for (int i = 0; i < 200; ++i) burst += "{\"cmd\":\"snapshot\"}\n";
    // Keep sending for as long as the game takes it (until it drops us or its buffers are full).
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < until) {
        if (::send(fd, burst.data(), burst.size(), MSG_NOSIGNAL) < 0 && errno != EAGAIN) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Outcome r = finish(pid, 60.0);
    ::close(fd);
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.err.find("control: client dropped: it does not read its answers"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("window: "), std::string::npos) << r.err;  // the window ran to its end
    expectSettingsKept();
}

// The control port in a headless run keeps the settings in memory, as the other scripted runs do: a
// client that accepts the privacy notice does not write the player's file.
TEST_F(ReliabilityProgram, AHeadlessControlPortLeavesThePlayersSettingsAlone) {
    fs::remove(settings);
    const int port = freePort();
    pid_t pid = start({"--headless", "--control-port", std::to_string(port), "--scene", "0MainScene"}, {});
    int fd = connectToGame(port);
    ASSERT_GE(fd, 0);
    const std::string script =
        "{\"cmd\":\"step\",\"seconds\":2}\n{\"cmd\":\"tap\",\"name\":\"acceptButton\"}\n"
        "{\"cmd\":\"step\",\"seconds\":1}\n{\"cmd\":\"state\"}\n{\"cmd\":\"quit\"}\n";
    ASSERT_EQ(::send(fd, script.data(), script.size(), 0), static_cast<ssize_t>(script.size()));
    std::string answers;
    char buf[4096];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;)
        answers.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    Outcome r = finish(pid);
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(answers.find("\"Consent_Accepted\":1"), std::string::npos) << answers;  // accepted, in memory
    EXPECT_FALSE(fs::exists(settings));
}

}  // namespace
