// Frame step per scene, heap allocations per frame and scene load times, while the autoplay plays the
// game headless; and the wall time of a whole game against its game time.
//
// How it measures
// - A session is played once by the autoplay with its input recorded (eng::Recorder), then replayed
//   from the recording several times (eng::Replayer), timing Engine::step alone: the autoplay's own
//   looking-around between frames is not the game's cost, and a replay is frame for frame the same
//   game (the world hash at the end is checked against the recorded run's).
// - Sessions: the whole game from the first scene, menu to menu (the autoplay's run loop); then every
//   registered scene the whole game did not reach, opened on its own and played by its player (or left
//   idle for --idle seconds when it has none). New scenes are picked up from Engine::sceneNames().
// - Every run (recording, each replay, each scene's isolated loads) is a forked child of a process that
//   never ran the game, so each starts from the game's initial static state, as a fresh process does.
// - Per frame: the fastest of the replays (the least disturbed by the machine) gives the median, 99th
//   percentile and worst frame of each scene; the slowest is shown too ("worst raw"). The frame in
//   which a scene is loaded counts as that scene's load, not as one of its frames.
// - Allocations: counted on the stepping thread by the replaced operator new (bench/alloc_counter.hpp)
//   inside Engine::step; "steady" means from one second after the scene's load on. Input events queued
//   before a step are counted apart (the input queue is the backend's side of the frame).
// - Loads: the frame that loads the scene in play, and an isolated loadSceneNow (build and wake) with
//   the frame after it (where Start runs), in a fresh engine, --repetitions times.
// - Sound goes to a silent device: the headless default records every play in a growing list, which
//   the game in a window does not do.
//
//   build/release/bench/bench_scene_frames [--repetitions N] [--seed N] [--idle S] [--csv FILE]
//                                          [--trace-allocs] [--only SCENE]
// --csv writes every frame of the first replay; --trace-allocs prints the call stacks of the steady
// frames' allocations (they are always summed up by origin); --only measures a single scene on its own.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.hpp"
#include "app/autoplay/bot.hpp"
#include "app/game_setup.hpp"
#include "bench/alloc_counter.hpp"
#include "engine/backend/headless/headless.hpp"
#include "engine/backend/headless/replay.hpp"
#include "engine/media/audio.hpp"
#include "game/flow/GameManager.hpp"
#include "platform/device/log.hpp"
#include "scenes/scenes.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

struct Options {
    int repetitions = 5;
    std::uint64_t seed = 1;
    double idleSeconds = 10.0;
    std::string csv;
    bool traceAllocs = false;
    std::string only;
};

class SilentAudio : public eng::AudioDevice {
  public:
    void play(std::uint64_t, const std::string&, bool, float) override {}
    void stop(std::uint64_t) override {}
};

// The game as the headless autoplay starts it (app::GameSetup: settings in memory, the seed, the
// simulated ad networks advanced every frame, the scene table), with the silent sound device.
struct Game {
    app::GameSetup setup;
    SilentAudio audio;
    eng::Engine& engine;

    explicit Game(std::uint64_t seed)
        : setup(optionsFor(seed), app::GameSetup::Store::Memory), engine(setup.engine()) {
        engine.setAudio(&audio);
    }
    ~Game() { engine.setAudio(nullptr); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    static app::Options optionsFor(std::uint64_t seed) {
        app::Options o;
        o.seed = seed;
        o.seedGiven = true;
        return o;
    }
};

// ---------------------------------------------------------------- playing

struct PlayResult {
    bool ok = false;
    std::string reason;
};

PlayResult playWholeGame(Game& game, autoplay::Bot& bot) {
    bot.screenCovered = [&game] { return game.setup.ads().fullScreenShowing(); };
    autoplay::RunResult r = autoplay::run(bot);
    return {r.ok, r.reason};
}

PlayResult playOneScene(Game& game, autoplay::Bot& bot, double idleSeconds) {
    bot.screenCovered = [&game] { return game.setup.ads().fullScreenShowing(); };
    const std::string scene = bot.engine.activeScene();
    autoplay::ScenePlayer player = autoplay::playerFor(scene);
    if (!player) {
        bot.h.run(idleSeconds);
        return {true, "no player: idle"};
    }
    if (!player(bot)) return {false, bot.reason};
    return {true, ""};
}

// ---------------------------------------------------------------- child processes

// Runs `work` in a forked child that writes its results to a pipe; returns what it wrote ("" and a
// message when the child failed).
std::string inChild(const std::function<void(std::FILE*)>& work) {
    std::fflush(stdout);
    std::fflush(stderr);
    int fds[2] = {-1, -1};
    if (pipe(fds) != 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::FILE* out = fdopen(fds[1], "w");
        work(out);
        std::fclose(out);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[65536];
    for (;;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "scene_frames: a measuring child failed (status %d)\n", status);
        return "";
    }
    return text;
}

struct Session {
    std::string start;
    bool wholeGame = false;
    std::string recording;  // file
    // From the recorded run:
    bool ok = false;
    std::string reason;
    double wall = 0.0;
    double gameTime = 0.0;
    std::uint64_t frames = 0;
    std::uint64_t hash = 0;
    std::vector<std::string> scenes;
};

void record(Session& s, const Options& o) {
    std::string text = inChild([&](std::FILE* out) {
        Game game(o.seed);
        eng::Headless h(game.engine);
        autoplay::Bot bot(h);
        std::vector<std::string> entered;
        game.engine.onSceneLoaded([&](const std::string& name) { entered.push_back(name); });
        game.engine.loadSceneNow(s.start);
        eng::Recorder recorder(o.seed, s.start, game.engine.camera().screenSize);
        h.setRecorder(&recorder);
        const double t0 = game.engine.time();
        Clock::time_point start = Clock::now();
        PlayResult r = s.wholeGame ? playWholeGame(game, bot) : playOneScene(game, bot, o.idleSeconds);
        double wall = secondsSince(start);
        h.setRecorder(nullptr);
        std::ofstream file(s.recording);
        recorder.recording().write(file);
        std::fprintf(out, "result %d %.9f %.9f %llu %llu\n", r.ok ? 1 : 0, wall, game.engine.time() - t0,
                     static_cast<unsigned long long>(recorder.recording().frames.size()),
                     static_cast<unsigned long long>(eng::worldHash(game.engine.world())));
        std::fprintf(out, "reason %s\n", r.reason.c_str());
        for (const std::string& e : entered) std::fprintf(out, "scene %s\n", e.c_str());
    });
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string word;
        ls >> word;
        if (word == "result") {
            int ok = 0;
            unsigned long long frames = 0, hash = 0;
            ls >> ok >> s.wall >> s.gameTime >> frames >> hash;
            s.ok = ok == 1;
            s.frames = frames;
            s.hash = hash;
        } else if (word == "reason") {
            s.reason = line.size() > 7 ? line.substr(7) : "";
        } else if (word == "scene") {
            s.scenes.push_back(line.substr(6));
        }
    }
}

struct Frame {
    double dt = 0.0;
    double ns = 0.0;
    std::uint64_t allocs = 0;
    std::uint64_t bytes = 0;
    std::uint64_t inputAllocs = 0;
    bool loaded = false;
    std::string scene;  // open after the step
};

struct Replay {
    bool ok = false;
    std::map<std::string, std::map<std::string, std::uint64_t>> origins;  // scene -> origin -> allocations
    double wall = 0.0;                                                    // of the steps alone
    std::uint64_t hash = 0;
    std::vector<Frame> frames;
};

// Who made an allocation, from its call stack (innermost first): the first frame that belongs to a part
// of the game we can name. Frames without a name (static functions, coroutine bodies) are passed over.
std::string originOf(const std::vector<std::string>& functions) {
    for (const std::string& f : functions)
        if (f.find("Engine::replaceScene") != std::string::npos) return "load";
    auto has = [](const std::string& f, const char* part) { return f.find(part) != std::string::npos; };
    for (const std::string& f : functions) {
        if (f.find('(') == 0 || has(f, "(+0x") || f.rfind("std::", 0) == 0 ||
            f.rfind("__gnu_cxx::", 0) == 0 || has(f, "operator new") || has(f, "libstdc++") ||
            has(f, "libc.so"))
            continue;
        if (has(f, "platform::adnet") || has(f, "app::AdRuntime")) return "ad-nets";
        if (has(f, "AdsManager") || has(f, "Net1Inbox") || has(f, "VelqorAds") || has(f, "AdNetworks"))
            return "ad-scripts";
        if (has(f, "eng::Engine::pointerPhase") || has(f, "eng::Engine::press") ||
            has(f, "eng::Engine::release") || has(f, "eng::Engine::callOn"))
            return "pointer";
        if (has(f, "eng::Physics")) return "contacts";
        if (has(f, "eng::Routine")) return "routines";
        if (has(f, "eng::Tween")) return "tweens";
        if (has(f, "eng::Animator") || has(f, "eng::Particle") || has(f, "eng::AudioSource") ||
            has(f, "eng::Engine::mediaPhase"))
            return "media";
        if (has(f, "platform::Log")) return "log";
        if (f.rfind("eng::", 0) == 0) return "engine";
        return "scripts";
    }
    return "unknown";
}

const char* const kOrigins[] = {"ad-nets", "ad-scripts", "pointer", "contacts", "routines", "tweens",
                                "media",   "scripts",    "log",     "engine",   "unknown"};

Replay replay(const Session& s, const Options& o, bool attribute) {
    std::string text = inChild([&](std::FILE* out) {
        platform::Log::echo(false);  // the recording run showed the game's log lines already
        std::ifstream file(s.recording);
        std::string error;
        std::optional<eng::Recording> rec = eng::Recording::read(file, error);
        if (!rec) {
            std::fprintf(out, "error %s\n", error.c_str());
            return;
        }
        Game game(o.seed);
        eng::Engine& engine = game.engine;
        engine.loadSceneNow(rec->scene);
        eng::Replayer replayer(std::move(*rec));
        bench::AllocTrap trap;
        double sinceLoad = 0.0;
        double wall = 0.0;
        // Kept in memory until the end: writing to the pipe between frames would disturb the next one.
        struct Measured {
            double dt, ns;
            std::uint64_t allocs, bytes, inputAllocs;
            bool loaded;
            std::uint32_t scene;  // index into `names`
        };
        std::vector<Measured> measured;
        measured.reserve(replayer.recording().frames.size());
        std::vector<std::string> names{engine.activeScene()};
        std::vector<std::string> tags;  // the trap's tags: one per scene name
        auto tagOf = [&tags](const std::string& scene) {
            auto it = std::find(tags.begin(), tags.end(), scene);
            if (it != tags.end()) return static_cast<int>(it - tags.begin());
            tags.push_back(scene);
            return static_cast<int>(tags.size() - 1);
        };
        while (!replayer.done()) {
            bench::AllocScope input;
            const double dt = replayer.beforeStep(engine);
            const std::uint64_t inputAllocs = input.allocations();
            const std::uint64_t loadsBefore = engine.sceneLoads();
            sinceLoad += dt;
            if (attribute) {
                trap.setTag(tagOf(names.back()));
                trap.arm(sinceLoad >= 1.0);
            }
            bench::AllocScope allocs;
            Clock::time_point t0 = Clock::now();
            engine.step(dt);
            Clock::time_point t1 = Clock::now();
            const std::uint64_t n = allocs.allocations();
            const std::uint64_t bytes = allocs.bytes();
            trap.arm(false);
            const bool loaded = engine.sceneLoads() != loadsBefore;
            if (loaded) {
                sinceLoad = 0.0;
                names.push_back(engine.activeScene());
            }
            double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
            wall += ns * 1e-9;
            measured.push_back(
                {dt, ns, n, bytes, inputAllocs, loaded, static_cast<std::uint32_t>(names.size() - 1)});
        }
        for (const Measured& m : measured)
            std::fprintf(out, "F %.17g %.1f %llu %llu %llu %d %s\n", m.dt, m.ns,
                         static_cast<unsigned long long>(m.allocs), static_cast<unsigned long long>(m.bytes),
                         static_cast<unsigned long long>(m.inputAllocs), m.loaded ? 1 : 0,
                         names[m.scene].c_str());
        std::fprintf(out, "end %.9f %llu\n", wall,
                     static_cast<unsigned long long>(eng::worldHash(engine.world())));
        if (attribute) {
            for (const bench::AllocTrap::Stack& st : trap.stacks()) {
                const std::string& scene = tags[static_cast<std::size_t>(st.tag)];
                const std::string origin = originOf(st.functions);
                std::fprintf(out, "A %llu\t%s\t%s\n", static_cast<unsigned long long>(st.count),
                             origin.c_str(), scene.c_str());
                if (o.traceAllocs) {
                    std::fprintf(stderr, "%s: %llu allocations (%s), %llu bytes, from:\n", scene.c_str(),
                                 static_cast<unsigned long long>(st.count), origin.c_str(),
                                 static_cast<unsigned long long>(st.bytes));
                    for (const std::string& f : st.functions) std::fprintf(stderr, "    %s\n", f.c_str());
                }
            }
            if (trap.missed())
                std::fprintf(out, "A %llu\tunknown\t%s\n", static_cast<unsigned long long>(trap.missed()),
                             s.start.c_str());
        }
    });
    Replay r;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("F ", 0) == 0) {
            Frame f;
            unsigned long long a = 0, b = 0, ia = 0;
            int loaded = 0;
            char scene[512] = {0};
            if (std::sscanf(line.c_str(), "F %lf %lf %llu %llu %llu %d %511[^\n]", &f.dt, &f.ns, &a, &b, &ia,
                            &loaded, scene) >= 6) {
                f.allocs = a;
                f.bytes = b;
                f.inputAllocs = ia;
                f.loaded = loaded == 1;
                f.scene = scene;
                r.frames.push_back(std::move(f));
            }
        } else if (line.rfind("end ", 0) == 0) {
            unsigned long long hash = 0;
            std::sscanf(line.c_str(), "end %lf %llu", &r.wall, &hash);
            r.hash = hash;
            r.ok = true;
        } else if (line.rfind("A ", 0) == 0) {
            std::istringstream ls(line.substr(2));
            std::string count, origin, scene;
            std::getline(ls, count, '\t');
            std::getline(ls, origin, '\t');
            std::getline(ls, scene);
            r.origins[scene][origin] += std::strtoull(count.c_str(), nullptr, 10);
        } else if (line.rfind("error ", 0) == 0) {
            std::fprintf(stderr, "scene_frames: replay: %s\n", line.c_str() + 6);
        }
    }
    return r;
}

struct Loads {
    std::vector<double> loadNs, firstNs;
    std::uint64_t loadAllocs = 0, firstAllocs = 0;
};

Loads isolatedLoads(const std::string& scene, const Options& o) {
    std::string text = inChild([&](std::FILE* out) {
        platform::Log::echo(false);
        for (int k = 0; k < o.repetitions; ++k) {
            GameManager::resetForTests();  // the first pass is a fresh process anyway
            Game game(o.seed);
            bench::AllocScope a;
            Clock::time_point t0 = Clock::now();
            game.engine.loadSceneNow(scene);
            Clock::time_point t1 = Clock::now();
            std::uint64_t loadAllocs = a.allocations();
            bench::AllocScope b;
            game.engine.step(1.0 / 60.0);
            Clock::time_point t2 = Clock::now();
            std::fprintf(out, "L %.1f %.1f %llu %llu\n",
                         std::chrono::duration<double, std::nano>(t1 - t0).count(),
                         std::chrono::duration<double, std::nano>(t2 - t1).count(),
                         static_cast<unsigned long long>(loadAllocs),
                         static_cast<unsigned long long>(b.allocations()));
        }
    });
    Loads l;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        double ln = 0, fn = 0;
        unsigned long long la = 0, fa = 0;
        if (std::sscanf(line.c_str(), "L %lf %lf %llu %llu", &ln, &fn, &la, &fa) == 4) {
            l.loadNs.push_back(ln);
            l.firstNs.push_back(fn);
            l.loadAllocs = std::max<std::uint64_t>(l.loadAllocs, la);
            l.firstAllocs = std::max<std::uint64_t>(l.firstAllocs, fa);
        }
    }
    return l;
}

// ---------------------------------------------------------------- figures

struct SceneStats {
    std::vector<double> fastNs;  // per frame: the fastest replay, load frames left out
    double worstRawNs = 0.0;
    std::uint64_t steadyFrames = 0;
    std::uint64_t steadyAllocs = 0;
    std::uint64_t steadyFramesWithAllocs = 0;
    std::uint64_t firstSecondAllocs = 0;
    std::uint64_t inputAllocs = 0;
    std::vector<double> loadFrameNs;               // each load in play: the fastest replay
    bool allocsVaried = false;                     // replays disagreed on a frame's allocation count
    std::set<std::string> sessions;                // where it was measured ("game" or "alone")
    std::map<std::string, std::uint64_t> origins;  // steady allocations by who made them
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    auto i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())));
    i = std::min(v.size() - 1, i == 0 ? 0 : i - 1);
    return v[i];
}
double median(std::vector<double> v) {
    return percentile(std::move(v), 0.5);
}
double maxOf(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

// Adds a session's replays to the per-scene figures; false when the replays do not match the run.
bool addSession(const Session& s, const std::vector<Replay>& replays,
                std::map<std::string, SceneStats>& stats, std::FILE* csv) {
    bool same = true;
    for (const Replay& r : replays) {
        if (!r.ok || r.frames.size() != s.frames) {
            std::fprintf(stderr, "scene_frames: a replay of %s ended early (%zu of %llu frames)\n",
                         s.start.c_str(), r.frames.size(), static_cast<unsigned long long>(s.frames));
            return false;
        }
        if (r.hash != s.hash) same = false;
    }
    if (!same)
        std::fprintf(stderr, "scene_frames: replays of %s end in another state than the recorded run\n",
                     s.start.c_str());
    const std::vector<Frame>& frames = replays.front().frames;
    double sinceLoad = 0.0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        double fast = f.ns;
        double slow = f.ns;
        bool varied = false;
        for (const Replay& r : replays) {
            fast = std::min(fast, r.frames[i].ns);
            slow = std::max(slow, r.frames[i].ns);
            varied = varied || r.frames[i].allocs != f.allocs;
        }
        SceneStats& st = stats[f.scene];
        st.sessions.insert(s.wholeGame ? "game" : "alone");
        st.allocsVaried = st.allocsVaried || varied;
        st.inputAllocs += f.inputAllocs;
        if (f.loaded) {
            st.loadFrameNs.push_back(fast);
            sinceLoad = 0.0;
        } else {
            sinceLoad += f.dt;
            st.fastNs.push_back(fast);
            st.worstRawNs = std::max(st.worstRawNs, slow);
            if (sinceLoad >= 1.0) {
                ++st.steadyFrames;
                st.steadyAllocs += f.allocs;
                if (f.allocs > 0) ++st.steadyFramesWithAllocs;
            } else {
                st.firstSecondAllocs += f.allocs;
            }
        }
        if (csv)
            std::fprintf(csv, "%s,%zu,%s,%.6f,%.0f,%.0f,%llu,%llu,%llu,%d\n", s.start.c_str(), i,
                         f.scene.c_str(), f.dt, fast, slow, static_cast<unsigned long long>(f.allocs),
                         static_cast<unsigned long long>(f.bytes),
                         static_cast<unsigned long long>(f.inputAllocs), f.loaded ? 1 : 0);
    }
    return same;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--repetitions" && (v = next()))
            o.repetitions = std::max(1, std::atoi(v));
        else if (a == "--seed" && (v = next()))
            o.seed = std::strtoull(v, nullptr, 10);
        else if (a == "--idle" && (v = next()))
            o.idleSeconds = std::atof(v);
        else if (a == "--csv" && (v = next()))
            o.csv = v;
        else if (a == "--only" && (v = next()))
            o.only = v;
        else if (a == "--trace-allocs")
            o.traceAllocs = true;
        else {
            std::fprintf(
                stderr,
                "usage: bench_scene_frames [--repetitions N] [--seed N] [--idle SECONDS] [--csv FILE]\n"
                "                          [--trace-allocs] [--only SCENE]\n");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;

    // The scene table, read in an engine that plays nothing.
    std::vector<std::string> names;
    std::string first;
    {
        eng::Engine table;
        scenes::registerAll(table);
        names = table.sceneNames();
        first = scenes::firstScene();
    }
    char dirTemplate[] = "/tmp/dm_scene_frames.XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (!dir) {
        std::perror("scene_frames: mkdtemp");
        return 1;
    }

    std::vector<Session> sessions;
    std::set<std::string> reached;
    auto addRecorded = [&](const std::string& start, bool whole) {
        Session s;
        s.start = start;
        s.wholeGame = whole;
        s.recording = std::string(dir) + "/session" + std::to_string(sessions.size()) + ".replay";
        std::printf("playing %s%s...\n", whole ? "the whole game from " : "", start.c_str());
        record(s, o);
        reached.insert(start);
        reached.insert(s.scenes.begin(), s.scenes.end());
        sessions.push_back(std::move(s));
    };
    if (!o.only.empty()) {
        addRecorded(o.only, false);
    } else {
        addRecorded(first, true);
        for (const std::string& n : names)
            if (!reached.count(n)) addRecorded(n, false);
    }

    std::FILE* csv = nullptr;
    if (!o.csv.empty()) {
        csv = std::fopen(o.csv.c_str(), "w");
        if (csv)
            std::fprintf(csv,
                         "session,frame,scene,dt,ns_fastest,ns_slowest,allocs,bytes,input_allocs,loaded\n");
    }
    std::map<std::string, SceneStats> stats;
    bool allReplayed = true;
    double replayWall = 0.0;
    for (const Session& s : sessions) {
        std::vector<Replay> replays;
        for (int k = 0; k < o.repetitions; ++k) replays.push_back(replay(s, o, false));
        // One more, untimed, to see where the steady frames' allocations come from.
        Replay traced = replay(s, o, true);
        for (const auto& [scene, byOrigin] : traced.origins)
            for (const auto& [origin, n] : byOrigin) stats[scene].origins[origin] += n;
        if (!addSession(s, replays, stats, csv)) allReplayed = false;
        if (s.wholeGame) {
            std::vector<double> walls;
            for (const Replay& r : replays) walls.push_back(r.wall);
            replayWall = median(walls);
        }
    }
    if (csv) std::fclose(csv);
    std::map<std::string, Loads> loads;
    for (const std::string& n : names)
        if (o.only.empty() || n == o.only) loads[n] = isolatedLoads(n, o);
    for (const Session& s : sessions) std::remove(s.recording.c_str());
    rmdir(dir);

    // ---- the report
    std::printf("\nSessions (seed %llu, %d replays each):\n", static_cast<unsigned long long>(o.seed),
                o.repetitions);
    for (const Session& s : sessions) {
        std::printf("  %-22s %-5s %7.1f s game time, %6llu frames, %s%s\n", s.start.c_str(),
                    s.wholeGame ? "game" : "alone", s.gameTime, static_cast<unsigned long long>(s.frames),
                    s.ok ? "played through" : "stopped: ", s.ok ? "" : s.reason.c_str());
        if (s.wholeGame && !s.scenes.empty()) {
            std::string seq;
            for (const std::string& n : s.scenes) seq += (seq.empty() ? "" : " > ") + n;
            std::printf("  %-22s scenes: %s\n", "", seq.c_str());
        }
    }

    std::printf(
        "\nFrame step per scene, microseconds (Engine::step alone; fastest of the replays per frame)\n");
    std::printf("%-22s %7s %8s %8s %8s %9s | %7s %11s %9s | %9s %9s %9s\n", "scene", "frames", "median",
                "p99", "worst", "worst raw", "steady", "allocs per", "frames w/", "load in", "load", "first");
    std::printf("%-22s %7s %8s %8s %8s %9s | %7s %11s %9s | %9s %9s %9s\n", "", "", "", "", "", "", "frames",
                "steady frm", "allocs", "play", "alone", "frame");
    double busiestMedian = 0.0, worstFrame = 0.0, worstLoad = 0.0;
    std::string busiest, worstFrameScene, worstLoadScene;
    std::vector<std::string> allocating;
    for (const std::string& n : names) {
        auto it = stats.find(n);
        const Loads& l = loads[n];
        double aloneLoad = median(l.loadNs) * 1e-3;
        double aloneFirst = median(l.firstNs) * 1e-3;
        if (aloneLoad > worstLoad) worstLoad = aloneLoad, worstLoadScene = n + " (alone)";
        if (it == stats.end()) {
            std::printf("%-22s %7s %8s %8s %8s %9s | %7s %11s %9s | %9s %9.0f %9.0f\n", n.c_str(), "-", "-",
                        "-", "-", "-", "-", "-", "-", "-", aloneLoad, aloneFirst);
            continue;
        }
        const SceneStats& st = it->second;
        double med = median(st.fastNs) * 1e-3;
        double p99 = percentile(st.fastNs, 0.99) * 1e-3;
        double worst = maxOf(st.fastNs) * 1e-3;
        double inPlay = maxOf(st.loadFrameNs) * 1e-3;
        if (med > busiestMedian) busiestMedian = med, busiest = n;
        if (worst > worstFrame) worstFrame = worst, worstFrameScene = n;
        if (inPlay > worstLoad) worstLoad = inPlay, worstLoadScene = n + " (in play)";
        if (st.steadyAllocs > 0) allocating.push_back(n);
        double perFrame = st.steadyFrames
                              ? static_cast<double>(st.steadyAllocs) / static_cast<double>(st.steadyFrames)
                              : 0.0;
        char inPlayText[32] = "-";
        if (!st.loadFrameNs.empty()) std::snprintf(inPlayText, sizeof inPlayText, "%.0f", inPlay);
        std::printf("%-22s %7zu %8.1f %8.1f %8.1f %9.1f | %7llu %11.2f %9llu | %9s %9.0f %9.0f%s\n",
                    n.c_str(), st.fastNs.size(), med, p99, worst, st.worstRawNs * 1e-3,
                    static_cast<unsigned long long>(st.steadyFrames), perFrame,
                    static_cast<unsigned long long>(st.steadyFramesWithAllocs), inPlayText, aloneLoad,
                    aloneFirst, st.allocsVaried ? "  (allocations varied between replays)" : "");
    }
    for (const std::string& n : names) {
        auto it = stats.find(n);
        if (it == stats.end()) continue;
        const SceneStats& st = it->second;
        if (st.firstSecondAllocs || st.inputAllocs)
            std::printf("  %-20s first second: %llu allocations in steps; input queue: %llu allocations\n",
                        n.c_str(), static_cast<unsigned long long>(st.firstSecondAllocs),
                        static_cast<unsigned long long>(st.inputAllocs));
    }

    std::printf(
        "\nSteady-frame allocations per frame, by who made them (from their call stacks): ad-nets = the\n"
        "simulated ad networks and the app's ad runtime, ad-scripts = the game's ad scripts, pointer = the\n"
        "engine's pointer phase, scripts = other scene scripts, engine = the rest of the engine\n");
    std::printf("%-22s", "scene");
    for (const char* origin : kOrigins) std::printf(" %10s", origin);
    std::printf("\n");
    for (const std::string& n : names) {
        auto it = stats.find(n);
        if (it == stats.end() || it->second.steadyFrames == 0) continue;
        const SceneStats& st = it->second;
        std::printf("%-22s", n.c_str());
        for (const char* origin : kOrigins) {
            auto o2 = st.origins.find(origin);
            double per = o2 == st.origins.end()
                             ? 0.0
                             : static_cast<double>(o2->second) / static_cast<double>(st.steadyFrames);
            if (per == 0.0)
                std::printf(" %10s", "-");
            else
                std::printf(" %10.2f", per);
        }
        std::printf("\n");
    }

    std::printf("\nGoals\n");
    std::printf("  busiest scene's median frame %.1f us (%s): %s 333 us (2%% of a 60 fps frame)\n",
                busiestMedian, busiest.c_str(), busiestMedian < 333.0 ? "under" : "OVER");
    std::printf("  worst frame %.1f us (%s): %s 1667 us (10%% of a frame)\n", worstFrame,
                worstFrameScene.c_str(), worstFrame < 1667.0 ? "under" : "OVER");
    if (allocating.empty()) {
        std::printf("  steady allocations: none in any scene after its first second\n");
    } else {
        std::string list;
        for (const std::string& n : allocating) list += (list.empty() ? "" : ", ") + n;
        std::printf("  steady allocations: MISSED, in %s (see --trace-allocs)\n", list.c_str());
    }
    std::printf("  slowest load %.0f us (%s): %s 2000 us\n", worstLoad, worstLoadScene.c_str(),
                worstLoad < 2000.0 ? "under" : "OVER");
    for (const Session& s : sessions) {
        if (!s.wholeGame) continue;
        std::printf(
            "  whole game: %.1f s of game time in %.3f s of wall time with the autoplay (%.0fx real time), "
            "%.3f s in steps alone (%.0fx)%s\n",
            s.gameTime, s.wall, s.wall > 0 ? s.gameTime / s.wall : 0.0, replayWall,
            replayWall > 0 ? s.gameTime / replayWall : 0.0,
            s.ok ? "" : "  [not a whole game: the run stopped early]");
    }
    if (!allReplayed) std::printf("  (some replays did not follow their recorded run; see above)\n");
    return 0;
}
