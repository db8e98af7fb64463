// Whole games for the reliability tests.
//
// `WholeGame` is the game as the headless app runs it: settings kept in memory, the simulated networks
// advanced every frame (each full-screen ad closes itself after a few seconds), the engine's random draws
// seeded, every scene registered and the statics of the game as a fresh process has them. With
// `firstNetworkOnItsThread` the first network's events arrive from its own thread whenever that thread
// gets to them, as in the window, instead of being waited for at the end of every frame.
//
// `inWorkers` spreads many games over child processes (one engine runs per process), so that hundreds
// of whole games fit in a test of a few seconds; a worker that dies (a crash, a sanitizer report, a leak
// found at its exit) is reported with the item it was on.
#pragma once

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ad_runtime.hpp"
#include "app/autoplay/autoplay.hpp"
#include "engine/backend/headless/headless.hpp"
#include "game/ads/AdsManager.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/GameManager.hpp"
#include "platform/device/log.hpp"
#include "platform/device/settings.hpp"
#include "scenes/scenes.hpp"
#include "tests/game/game_fixture.hpp"

namespace reliability {

namespace sim = platform::adnet::sim;

// ---------------------------------------------------------------- the order

// The order fields, in the order of the game state's table of ranges.
struct OrderField {
    const char* name;
    int lo;
    int hi;
    std::int32_t GameManager::*field;
};

inline const std::vector<OrderField>& orderFields() {
    static const std::vector<OrderField> fields = {
        {"character", 1, 4, &GameManager::character},
        {"Dress", 1, 4, &GameManager::Dress},
        {"Dress_Color", 2, 12, &GameManager::Dress_Color},
        {"thread_color", 1, 12, &GameManager::thread_color},
        {"chalk", 1, 12, &GameManager::chalk},
        {"inchitap", 1, 12, &GameManager::inchitap},
        {"iron", 1, 12, &GameManager::iron},
        {"shower", 1, 12, &GameManager::shower},
        {"needle", 1, 6, &GameManager::needle},
        {"button", 1, 6, &GameManager::button},
        {"sissor", 1, 9, &GameManager::sissor},
    };
    return fields;
}

inline std::vector<int> orderNow() {
    std::vector<int> values;
    for (const OrderField& f : orderFields()) values.push_back(GameManager::Instance().*(f.field));
    return values;
}

// ---------------------------------------------------------------- what outlives the scenes

struct Census {
    int adObjects = 0;  // active objects carrying the ad facade or the manager (a menu's own copy waits
                        // inactive until the menu activates it, and then destroys itself)
    int bgsound = 0;
    int keptRoots = 0;
    std::size_t objects = 0;
    std::size_t tweens = 0;
    std::size_t routines = 0;
    bool operator==(const Census&) const = default;
};

inline Census censusOf(eng::Engine& engine) {
    Census c;
    for (eng::GameObject* o : engine.world().objects()) {
        if (o->destroyed()) continue;
        ++c.objects;
        if ((o->get<VelqorAds>() || o->get<AdsManager>()) && o->activeInHierarchy()) ++c.adObjects;
        if (o->name == "bgsound") ++c.bgsound;
        if (!o->parent() && o->kept()) ++c.keptRoots;
    }
    c.tweens = engine.tweens().count();
    c.routines = engine.routines().running();
    return c;
}

inline std::string describe(const Census& c) {
    std::ostringstream s;
    s << c.adObjects << " ad objects, " << c.bgsound << " bgsound, " << c.keptRoots << " kept roots, "
      << c.objects << " objects, " << c.tweens << " tweens, " << c.routines << " routines";
    return s.str();
}

// ---------------------------------------------------------------- one game

struct GameOptions {
    std::uint64_t seed = 1;
    std::string ads = "fill";  // the app's --ads modes
    bool firstNetworkOnItsThread = false;
    std::filesystem::path settingsFile{};  // empty: settings kept in memory
};

class WholeGame {
  public:
    explicit WholeGame(const GameOptions& o = {}) : ads(o.ads, !o.firstNetworkOnItsThread) {
        gametest::freshProcess();
        platform::Log::capture(true);
        if (o.firstNetworkOnItsThread) {
            // The window's stepping (no waiting for the thread), with the headless run's self-closing ads.
            for (sim::NetworkId n : {sim::NetworkId::First, sim::NetworkId::Second, sim::NetworkId::Video}) {
                sim::Behaviour b = ads.sims().behaviour(n);
                b.autoCloseAfter = app::kHeadlessAdSeconds;
                ads.sims().setBehaviour(n, b);
            }
        }
        if (!o.settingsFile.empty()) settings = platform::Settings(o.settingsFile);
        engine.setSettings(&settings);
        ads.attach(engine);
        engine.random().seed(o.seed);
        bot.choices = engine.random();  // the bot was made before the seed was set
        scenes::registerAll(engine);
        bot.screenCovered = [this] { return ads.fullScreenShowing(); };
    }
    ~WholeGame() {
        platform::Log::capture(false);
        platform::Log::take();
    }
    WholeGame(const WholeGame&) = delete;
    WholeGame& operator=(const WholeGame&) = delete;

    void start() { engine.loadSceneNow(scenes::firstScene()); }

    // Plays from the start-up loading screen to the menu after the final showcase, `laps` times.
    autoplay::RunResult play(int laps = 1) {
        start();
        autoplay::RunSettings run;
        run.laps = laps;
        run.maxSeconds = 1200.0 * laps;
        return autoplay::run(bot, run);
    }

    platform::Settings settings;  // declared before the engine, so that it outlives it
    app::AdRuntime ads;           // likewise: the ad scripts go before the networks they hold
    eng::Engine engine;
    eng::Headless h{engine};
    autoplay::Bot bot{h};
};

// ---------------------------------------------------------------- counts and environment

// A whole number from the environment, or `fallback`.
inline long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    return (end && *end == '\0' && n > 0) ? n : fallback;
}

// True in the AddressSanitizer / UndefinedBehaviorSanitizer build, where a game takes several times
// as long: the tests play fewer games there and the full counts in the plain build.
#ifdef DRESSMAKER_SANITIZED
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

inline long gamesFor(const char* envName, long plain, long sanitized) {
    return envNumber(envName, kSanitized ? sanitized : plain);
}

// The peak and the current resident memory of this process, in kB.
inline long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

inline long currentRssKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// ---------------------------------------------------------------- worker processes

namespace detail {

inline bool writeAll(int fd, const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Frames of the pipe: "B <item>\n" when an item begins, "R <item> <bytes>\n<bytes>" when it ends.
inline void parseFrames(std::string& buffer, std::map<int, std::string>& results, int& current) {
    for (;;) {
        auto nl = buffer.find('\n');
        if (nl == std::string::npos) return;
        std::istringstream head(buffer.substr(0, nl));
        char kind = 0;
        int item = -1;
        std::size_t bytes = 0;
        head >> kind >> item;
        if (kind == 'B') {
            current = item;
            buffer.erase(0, nl + 1);
            continue;
        }
        head >> bytes;
        if (buffer.size() < nl + 1 + bytes) return;
        results[item] = buffer.substr(nl + 1, bytes);
        buffer.erase(0, nl + 1 + bytes);
        current = -1;
    }
}

}  // namespace detail

inline int workerCount(int items) {
    long hw = static_cast<long>(std::thread::hardware_concurrency());
    long wanted = envNumber("DRESSMAKER_WORKERS", std::min(8L, std::max(1L, hw)));
    return static_cast<int>(std::max(1L, std::min<long>(wanted, items)));
}

// Runs `work(i)` for every i in [0, items) in child processes and returns the results in item order.
// Each child plays the items i = w, w + workers, ... in turn. The result of an item whose child died
// reads "died: ..." with how it died; the items that child never reached read "not run".
inline std::vector<std::string> inWorkers(int items, const std::function<std::string(int)>& work,
                                          int workers = 0) {
    if (workers <= 0) workers = workerCount(items);
    std::fflush(stdout);
    std::fflush(stderr);
    struct Child {
        pid_t pid = -1;
        int fd = -1;
        std::string buffer;
        int current = -1;
        std::map<int, std::string> results;
    };
    std::vector<Child> children(static_cast<std::size_t>(workers));
    for (int w = 0; w < workers; ++w) {
        int fds[2] = {-1, -1};
        if (::pipe(fds) != 0) return {};
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            for (int i = w; i < items; i += workers) {
                detail::writeAll(fds[1], "B " + std::to_string(i) + "\n");
                std::string r = work(i);
                detail::writeAll(fds[1],
                                 "R " + std::to_string(i) + " " + std::to_string(r.size()) + "\n" + r);
            }
            ::close(fds[1]);
            std::fflush(stdout);
            std::exit(0);  // runs the leak check of a sanitized build
        }
        ::close(fds[1]);
        children[static_cast<std::size_t>(w)].pid = pid;
        children[static_cast<std::size_t>(w)].fd = fds[0];
    }
    std::vector<pollfd> polls;
    for (const Child& c : children) polls.push_back({c.fd, POLLIN, 0});
    std::size_t open = children.size();
    while (open > 0) {
        if (::poll(polls.data(), polls.size(), -1) < 0) continue;
        for (std::size_t k = 0; k < polls.size(); ++k) {
            if (polls[k].fd < 0 || !(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char chunk[65536];
            ssize_t n = ::read(polls[k].fd, chunk, sizeof chunk);
            if (n > 0) {
                children[k].buffer.append(chunk, static_cast<std::size_t>(n));
                detail::parseFrames(children[k].buffer, children[k].results, children[k].current);
            } else {
                ::close(polls[k].fd);
                polls[k].fd = -1;
                --open;
            }
        }
    }
    std::vector<std::string> out(static_cast<std::size_t>(items), "not run");
    for (int w = 0; w < workers; ++w) {
        Child& c = children[static_cast<std::size_t>(w)];
        int status = 0;
        ::waitpid(c.pid, &status, 0);
        for (const auto& [i, r] : c.results) out[static_cast<std::size_t>(i)] = r;
        bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (clean) continue;
        std::string how = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                              : "exit code " + std::to_string(WEXITSTATUS(status));
        if (c.current >= 0) {
            out[static_cast<std::size_t>(c.current)] = "died: " + how;
        } else {
            // A report at the worker's exit (a leak): every item it played is suspect.
            for (int i = w; i < items; i += workers) {
                std::string& r = out[static_cast<std::size_t>(i)];
                r = "worker ended with " + how + " after: " + r;
            }
        }
    }
    return out;
}

// Runs `body(i)` for every i in [0, items) in a child process of its own, at most `atOnce` at a time,
// and returns each child's wait status (for faults that end the process: a crash, a limit, a user).
inline std::vector<int> inChildren(int items, const std::function<int(int)>& body, int atOnce = 0) {
    if (atOnce <= 0) atOnce = workerCount(items);
    std::vector<int> status(static_cast<std::size_t>(items), -1);
    std::map<pid_t, int> running;
    auto reap = [&] {
        int st = 0;
        pid_t pid = ::waitpid(-1, &st, 0);
        if (pid <= 0) return;
        auto it = running.find(pid);
        if (it == running.end()) return;
        status[static_cast<std::size_t>(it->second)] = st;
        running.erase(it);
    };
    for (int i = 0; i < items; ++i) {
        while (static_cast<int>(running.size()) >= atOnce) reap();
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid == 0) ::_exit(body(i));
        running[pid] = i;
    }
    while (!running.empty()) reap();
    return status;
}

}  // namespace reliability
