// The monkey: a seeded random player that presses, drags along random paths, releases, holds, taps in
// quick runs and presses the back key, at varying frame times (one frame per burst longer than the
// loading screen's 3.3 s), in every scene. On each scene it enters it sends a burst of actions; then the
// autoplay takes over and must finish the game from wherever the monkey left it. Half of the touches go
// to what a child would aim at (a live collider or button), the rest anywhere on the screen. While a
// full-screen ad covers the game the monkey waits, as a child's touches go to the ad.
//
// Checked: no crash or sanitizer report (the workers' exit status), the game finishes (menu entered
// through the loading screen after the final showcase), one ad object and one "bgsound" at every menu
// once the ad object has woken, and nothing else kept across loads there. Every failing game is saved as a
// replay under the build folder (reliability-failures/monkey-<seed>.rec; `dressmaker --headless --replay
// FILE` plays it back).
//
// DRESSMAKER_MONKEY_GAMES sets the number of games (default 12; 6 in the sanitized build) and
// DRESSMAKER_MONKEY_SEED the first seed (default 1): one failing game is played again with both.
// DRESSMAKER_MONKEY_ACTIONS sets the actions per scene and game (default 300).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/headless/replay.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/LoadingScene.hpp"
#include "tests/e2e/reliability_support.hpp"
#include "tests/game/kids_fixture.hpp"

namespace {

using namespace reliability;

constexpr const char* kMenu = "0MainScene";
constexpr long kActionsPerScene = 300;  // per game, spread over the visits of the scene
constexpr double kLongFrame = 3.5;      // longer than the loading screen's bar

struct SceneStats {
    long actions = 0;
    long events = 0;  // presses, moves, releases and back-key changes the engine received
};

class Monkey {
  public:
    explicit Monkey(std::uint64_t seed) : rng_(seed * 7919u + 13u) {}

    // The game it plays from now on (a new one after the child has quit and started it again).
    void attach(WholeGame& game) { game_ = &game; }

    std::map<std::string, SceneStats> stats;
    long longFrames = 0;
    long backPresses = 0;

    // Sends up to `actions` actions while the open scene stays the same; returns how many it sent.
    long burst(long actions) {
        const std::string scene = game_->engine.activeScene();
        const bool menu = scene == kMenu;
        long sent = 0;
        const long longFrameAt = pick(0, std::max(0L, actions - 1));
        bool backUsed = false;
        const bool leaveByBack = !menu && chance(0.15);  // a stage burst may end with the back key
        const long backAt = pick(0, std::max(0L, actions - 1));
        while (sent < actions && still(scene)) {
            if (covered()) {
                game_->h.frameOf(1.0 / 60.0);
                continue;
            }
            SceneStats& st = stats[scene];
            ++st.actions;
            ++sent;
            game_->h.setFrameTime(frameTime());
            if (sent - 1 == longFrameAt) {
                // The longest frame, with the pointer down on something half the time.
                bool hold = chance(0.5);
                if (hold) press(st, target());
                game_->h.frameOf(kLongFrame);
                ++longFrames;
                if (hold) release(st);
                continue;
            }
            if ((menu && chance(0.04)) || (leaveByBack && !backUsed && sent - 1 >= backAt)) {
                backUsed = true;
                back(st);
                continue;
            }
            double r = uniform(0.0, 1.0);
            if (r < 0.25) {
                eng::Vec2 p = target();
                press(st, p);
                release(st);
            } else if (r < 0.50) {
                dragPath(st, target(), static_cast<int>(pick(1, 5)));
            } else if (r < 0.62) {
                dragBetweenTargets(st);
            } else if (r < 0.72) {
                hold(st, target(), uniform(0.5, 4.0));
            } else if (r < 0.85) {
                rapidTaps(st, target(), static_cast<int>(pick(3, 12)));
            } else if (r < 0.92) {
                // Pressed, slid a little, let go: the small wobble of a child's tap.
                eng::Vec2 p = target();
                press(st, p);
                move(st, {p.x + static_cast<float>(uniform(-0.3, 0.3)),
                          p.y + static_cast<float>(uniform(-0.3, 0.3))});
                release(st);
            } else {
                game_->h.run(uniform(0.1, 1.5));  // looks at the screen for a while
            }
        }
        settle();
        return sent;
    }

    // Lets go of everything, back to the normal frame time.
    void settle() {
        if (game_->h.pointerDown()) game_->h.release();
        if (game_->engine.input().backKey()) game_->h.holdBack(false);
        game_->h.setFrameTime(1.0 / 60.0);
    }

  private:
    bool still(const std::string& scene) const {
        return game_->engine.activeScene() == scene && !game_->engine.device().quitRequested();
    }
    bool covered() const { return game_->ads.fullScreenShowing(); }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    long pick(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng_); }

    double frameTime() {
        double r = uniform(0.0, 1.0);
        if (r < 0.6) return 1.0 / 60.0;
        if (r < 0.75) return 1.0 / 30.0;
        if (r < 0.85) return 1.0 / 240.0;
        if (r < 0.95) return uniform(0.001, 0.1);
        return uniform(0.1, 0.5);
    }

    eng::Vec2 anywhere() {
        eng::Rect v = game_->engine.camera().worldView();
        return {static_cast<float>(uniform(v.minX, v.maxX)), static_cast<float>(uniform(v.minY, v.maxY))};
    }

    // The centres of what can be touched now and lies in the view: enabled colliders, usable buttons.
    std::vector<eng::Vec2> touchables() const {
        std::vector<eng::Vec2> out;
        eng::Rect v = game_->engine.camera().worldView();
        auto add = [&](eng::Rect r) {
            eng::Vec2 c{(r.minX + r.maxX) * 0.5f, (r.minY + r.maxY) * 0.5f};
            if (c.x > v.minX && c.x < v.maxX && c.y > v.minY && c.y < v.maxY) out.push_back(c);
        };
        for (eng::GameObject* o : game_->engine.world().objects()) {
            if (o->destroyed() || !o->activeInHierarchy()) continue;
            if (auto* c = o->get<eng::BoxCollider>(); c && c->enabled()) add(c->worldBounds());
            if (auto* b = o->get<eng::UIButton>(); b && b->enabled() && b->interactable)
                add(b->worldBounds());
        }
        return out;
    }

    eng::Vec2 target() {
        if (chance(0.5)) {
            std::vector<eng::Vec2> t = touchables();
            if (!t.empty()) {
                eng::Vec2 c = t[static_cast<std::size_t>(pick(0, static_cast<long>(t.size()) - 1))];
                return {c.x + static_cast<float>(uniform(-0.2, 0.2)),
                        c.y + static_cast<float>(uniform(-0.2, 0.2))};
            }
        }
        return anywhere();
    }

    void press(SceneStats& st, eng::Vec2 p) {
        ++st.events;
        game_->h.press(p);
    }
    void move(SceneStats& st, eng::Vec2 p) {
        ++st.events;
        game_->h.moveTo(p);
    }
    void release(SceneStats& st) {
        ++st.events;
        game_->h.release();
    }
    void moveOver(SceneStats& st, eng::Vec2 to, double seconds) {
        eng::Vec2 from = game_->h.pointer();
        int steps = std::max(1, static_cast<int>(std::ceil(seconds / game_->h.frameTime())));
        steps = std::min(steps, 240);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            move(st, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
    }

    void dragPath(SceneStats& st, eng::Vec2 from, int segments) {
        press(st, from);
        for (int s = 0; s < segments; ++s) moveOver(st, anywhere(), uniform(0.02, 0.8));
        release(st);
    }

    void dragBetweenTargets(SceneStats& st) {
        press(st, target());
        moveOver(st, target(), uniform(0.2, 1.0));
        if (chance(0.5)) game_->h.frames(static_cast<int>(pick(1, 20)));
        release(st);
    }

    void hold(SceneStats& st, eng::Vec2 at, double seconds) {
        press(st, at);
        game_->h.run(seconds);
        release(st);
    }

    void rapidTaps(SceneStats& st, eng::Vec2 at, int taps) {
        for (int i = 0; i < taps; ++i) {
            press(st, {at.x + static_cast<float>(uniform(-0.1, 0.1)),
                       at.y + static_cast<float>(uniform(-0.1, 0.1))});
            release(st);
        }
    }

    void back(SceneStats& st) {
        ++backPresses;
        st.events += 2;
        game_->h.holdBack(true);
        game_->h.frames(static_cast<int>(pick(1, 4)));
        game_->h.holdBack(false);
        game_->h.frames(1);
    }

    WholeGame* game_ = nullptr;
    std::mt19937_64 rng_;
};

// A state the autoplay could not play on from, by the game's rules, with what a player sees there.
struct KnownDeadEnd {
    const char* scene;
    const char* reasonContains;
    const char* whatThePlayerSees;
};

const std::vector<KnownDeadEnd>& knownDeadEnds() {
    static const std::vector<KnownDeadEnd> known = {};
    return known;
}

const KnownDeadEnd* knownCase(const std::string& scene, const std::string& reason) {
    for (const KnownDeadEnd& k : knownDeadEnds())
        if (scene == k.scene && reason.find(k.reasonContains) != std::string::npos) return &k;
    return nullptr;
}

// The stages' counters and flags, for the report of a state the autoplay could not play on from.
std::string countersNow() {
    const GameManager& g = GameManager::Instance();
    std::ostringstream s;
    s << "things " << g.things << ", ThingsCounter " << g.ThingsCounter << ", sum " << g.sum << ", res "
      << g.res << ", plus " << g.plus << ", zero " << g.zero << ", dollar10 " << g.dollar10 << ", dollar50 "
      << g.dollar50 << ", cashRegister " << g.cashRegister << ", waterDot " << g.waterDot << ", dotCounter "
      << g.dotCounter;
    return s.str();
}

struct MonkeyGame {
    std::string status = "ok";       // "ok", "quit" (the exit dialog's yes, every time), or what failed
    std::vector<std::string> notes;  // known dead ends met, census faults
    int quits = 0;                   // sessions ended by the exit dialog's yes; the game is started again
    eng::Recording recording;        // every frame's input, of the last session
    std::uint64_t endHash = 0;       // the world's hash at its end
    std::string endScene;
    std::vector<std::string> leftTheGame;  // web addresses opened and ad clicks, in every session
    int gateOpenings = 0;                  // times a parental gate came up (the children's profile)
};

constexpr int kSessions = 60;  // starts of the game after quits (the menu's actions run out well before)

// One session of the game, from its start to the menu after the final showcase (true), or to a quit
// from the exit dialog (false) or a failure (out.status).
bool playSession(WholeGame& game, Monkey& monkey, std::map<std::string, long>& budget, long actionsPerScene,
                 MonkeyGame& out) {
    // The census of each menu visit, once the menu has run for a second since its first frame (its start
    // ran then, however long that frame was), so that it has woken its copy of the ad object.
    double menuSince = -1.0;
    bool menuLoaded = false;
    bool menuChecked = false;
    std::vector<std::string> path;
    game.engine.onSceneLoaded([&](const std::string& name) {
        path.push_back(name);
        menuLoaded = name == kMenu;
        menuSince = -1.0;
        menuChecked = false;
    });
    auto checkMenu = [&] {
        if (menuSince < 0.0 || menuChecked || game.engine.time() - menuSince < 1.0) return;
        menuChecked = true;
        Census c = censusOf(game.engine);
        bool adsWoke = AdsManager::instance != nullptr;
        // Kept across loads at the menu: the ad object (once woken) and the music, nothing else.
        if (c.bgsound != 1 || (adsWoke && c.adObjects != 1) || c.keptRoots != (adsWoke ? 2 : 1))
            out.notes.push_back("census at the menu (t=" + std::to_string(game.engine.time()) +
                                "): " + describe(c));
    };
    game.engine.addFrameHook([&](double) {
        if (menuLoaded && menuSince < 0.0) menuSince = game.engine.time();  // the menu's first frame
        checkMenu();
    });
    auto finished = [&] {
        std::size_t n = path.size();
        return n >= 3 && path[n - 1] == kMenu && path[n - 2] == "LoadingScene" && path[n - 3] == "LastScene";
    };

    monkey.attach(game);
    bool monkeyDone = false;
    bool done = false;
    game.start();
    const double deadline = 4000.0;
    while (out.status == "ok") {
        if (game.engine.device().quitRequested()) break;
        if (finished()) {
            game.h.run(2.0);
            done = true;
            break;
        }
        if (game.engine.time() > deadline) {
            out.status = "time limit reached in " + game.engine.activeScene();
            break;
        }
        const std::string scene = game.engine.activeScene();
        if (!monkeyDone) {
            long& used = budget[scene];
            if (used < actionsPerScene) {
                used += monkey.burst(actionsPerScene - used);
                if (game.engine.activeScene() != scene || game.engine.device().quitRequested()) continue;
            }
        }
        autoplay::ScenePlayer player = autoplay::playerFor(scene);
        if (!player) {
            out.status = "no player for " + scene;
            break;
        }
        game.bot.reason.clear();
        bool ok = player(game.bot);
        if (ok && game.engine.activeScene() == scene) {
            ok = false;
            game.bot.reason = "the player of " + scene + " returned without leaving it";
        }
        if (ok) continue;
        std::string reason =
            game.bot.reason.empty() ? "the player of " + scene + " gave up" : game.bot.reason;
        if (monkeyDone) {
            out.status = "stuck after the monkey had stopped: " + reason;
            break;
        }
        // The monkey left a state the autoplay cannot play from. A child would press the back key and
        // start again from the menu; the game must be finishable from there.
        const KnownDeadEnd* k = knownCase(scene, reason);
        out.notes.push_back(std::string(k ? "known dead end" : "DEAD END") + " in " + scene + ": " + reason +
                            (k ? "" : " [" + countersNow() + "]"));
        monkey.settle();
        monkeyDone = true;
        if (scene != kMenu) {
            game.h.holdBack(true);
            game.h.frames(2);
            game.h.holdBack(false);
            if (!game.h.runUntil([&] { return game.engine.activeScene() == kMenu; }, 5.0)) {
                out.status = "the back key does not leave " + scene;
                break;
            }
        }
    }
    checkMenu();
    return done;
}

// One game: bursts of the monkey on every scene it enters, the autoplay after each. A quit from the exit
// dialog ends the session as it ends the process; the child starts the game again, and the monkey goes on
// with what is left of its actions.
MonkeyGame playMonkeyGame(std::uint64_t seed, std::map<std::string, SceneStats>& statsOut, long& longFrames,
                          long& backPresses, long actionsPerScene = kActionsPerScene) {
    Monkey monkey(seed);
    MonkeyGame out;
    std::map<std::string, long> budget;
    bool done = false;
    for (int session = 0; session < kSessions && !done && out.status == "ok"; ++session) {
        const std::uint64_t sessionSeed = seed + 100000u * static_cast<std::uint64_t>(session);
        WholeGame game({.seed = sessionSeed});
        bool gateWasOpen = false;
        game.engine.addFrameHook([&](double) {
            for (const sim::AdCall& c : game.ads.sims().takeCalls())
                if (c.type == sim::CallType::Click)
                    out.leftTheGame.push_back("ad click: " + sim::describe(c));
            auto* gate = eng::FindObjectOfType<ParentalGate>();
            const bool open = gate && gate->isOpen();
            if (open && !gateWasOpen) ++out.gateOpenings;
            gateWasOpen = open;
        });
        eng::Recorder recorder(sessionSeed, scenes::firstScene(), game.engine.camera().screenSize);
        game.h.setRecorder(&recorder);
        done = playSession(game, monkey, budget, actionsPerScene, out);
        if (!done && out.status == "ok") ++out.quits;
        out.recording = recorder.recording();
        out.endHash = eng::worldHash(game.engine.world());
        out.endScene = game.engine.activeScene();
        for (const std::string& url : game.engine.device().openedUrls())
            out.leftTheGame.push_back("opened " + url);
    }
    if (!done && out.status == "ok") out.status = "quit";

    for (const auto& [scene, st] : monkey.stats) {
        statsOut[scene].actions += st.actions;
        statsOut[scene].events += st.events;
    }
    longFrames += monkey.longFrames;
    backPresses += monkey.backPresses;

    bool failed = out.status != "ok" && out.status != "quit";
    for (const std::string& n : out.notes)
        if (n.rfind("known dead end", 0) != 0) failed = true;
    if (failed) {
        std::filesystem::create_directories("reliability-failures");
        std::string file = "reliability-failures/monkey-" + std::to_string(seed) + ".rec";
        std::ofstream rec(file, std::ios::trunc);
        out.recording.write(rec);
        std::ostringstream hash;
        hash << std::hex << out.endHash;
        out.notes.push_back("replay saved as " + (std::filesystem::current_path() / file).string() +
                            " (it ends in " + out.endScene + " with world hash " + hash.str() + ")");
    }
    return out;
}

std::string encode(const MonkeyGame& g, const std::map<std::string, SceneStats>& stats, long longFrames,
                   long backPresses) {
    std::ostringstream s;
    s << "status " << g.status << '\n' << "quits " << g.quits << '\n';
    for (const std::string& n : g.notes) s << "note " << n << '\n';
    for (const auto& [scene, st] : stats)
        s << "scene " << scene << ' ' << st.actions << ' ' << st.events << '\n';
    s << "long " << longFrames << '\n' << "back " << backPresses << '\n';
    for (const std::string& left : g.leftTheGame) s << "left " << left << '\n';
    s << "gates " << g.gateOpenings << '\n';
    return s.str();
}

TEST(ReliabilityMonkey, TheAutoplayFinishesEveryGameAfterTheMonkeyInEveryScene) {
    const long games = gamesFor("DRESSMAKER_MONKEY_GAMES", 12, 6);
    const long firstSeed = envNumber("DRESSMAKER_MONKEY_SEED", 1);
    std::vector<std::string> results = inWorkers(static_cast<int>(games), [firstSeed](int i) {
        std::map<std::string, SceneStats> stats;
        long longFrames = 0, backPresses = 0;
        MonkeyGame g = playMonkeyGame(static_cast<std::uint64_t>(firstSeed + i), stats, longFrames,
                                      backPresses, envNumber("DRESSMAKER_MONKEY_ACTIONS", kActionsPerScene));
        return encode(g, stats, longFrames, backPresses);
    });

    std::map<std::string, SceneStats> total;
    long longFrames = 0, backPresses = 0, quits = 0;
    std::map<std::string, int> deadEnds;
    for (std::size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE("monkey seed " + std::to_string(firstSeed + static_cast<long>(i)));
        std::istringstream in(results[i]);
        std::string line;
        bool sawStatus = false;
        while (std::getline(in, line)) {
            std::istringstream l(line);
            std::string kind;
            l >> kind;
            std::string rest;
            std::getline(l >> std::ws, rest);
            if (kind == "status") {
                sawStatus = true;
                EXPECT_EQ(rest, "ok");
            } else if (kind == "quits") {
                quits += std::stol(rest);
            } else if (kind == "note") {
                if (rest.rfind("known dead end", 0) == 0)
                    ++deadEnds[rest];
                else if (rest.rfind("replay saved", 0) == 0)
                    std::printf("  %s\n", rest.c_str());
                else
                    ADD_FAILURE() << rest;
            } else if (kind == "scene") {
                std::istringstream sc(rest);
                std::string name;
                long a = 0, e = 0;
                sc >> name >> a >> e;
                total[name].actions += a;
                total[name].events += e;
            } else if (kind == "long") {
                longFrames += std::stol(rest);
            } else if (kind == "back") {
                backPresses += std::stol(rest);
            }
        }
        EXPECT_TRUE(sawStatus) << results[i];
    }
    long allActions = 0, allEvents = 0;
    std::printf(
        "Monkey over %ld games: %ld frames of %.1f s, %ld back-key presses, %ld quits from the exit dialog\n",
        games, longFrames, kLongFrame, backPresses, quits);
    for (const auto& [scene, st] : total) {
        std::printf("  %-16s %6ld actions %7ld input events\n", scene.c_str(), st.actions, st.events);
        allActions += st.actions;
        allEvents += st.events;
    }
    std::printf("  %-16s %6ld actions %7ld input events\n", "all", allActions, allEvents);
    for (const auto& [what, n] : deadEnds) std::printf("  %dx %s\n", n, what.c_str());
    std::fflush(stdout);
    // Every scene of the game had the monkey.
    for (const char* scene :
         {"LoadingScene", "0MainScene", "1CounterScene", "2shopping", "3cashRgister", "4cuttingClothes",
          "5pressingScene", "6cuttingDress", "7stichingDress", "8button", "LastScene"})
        EXPECT_GT(total[scene].actions, 0) << scene;
}

// The monkey in the children's-store profile: whatever it taps, for as long as it taps, nothing leaves
// the game (no web address opened, no ad click), though it brings up the parental gate again and again;
// and the autoplay still finishes every game after it.
TEST(ReliabilityMonkey, InTheChildrensProfileNothingLeavesTheGame) {
    const long games = gamesFor("DRESSMAKER_MONKEY_GAMES", 12, 6);
    const long firstSeed = envNumber("DRESSMAKER_MONKEY_SEED", 1);
    std::vector<std::string> results = inWorkers(static_cast<int>(games), [firstSeed](int i) {
        gametest::ProfileScope kids{scenes::Profile::kids};
        std::map<std::string, SceneStats> stats;
        long longFrames = 0, backPresses = 0;
        MonkeyGame g = playMonkeyGame(static_cast<std::uint64_t>(firstSeed + i), stats, longFrames,
                                      backPresses, envNumber("DRESSMAKER_MONKEY_ACTIONS", kActionsPerScene));
        return encode(g, stats, longFrames, backPresses);
    });
    long gates = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE("monkey seed " + std::to_string(firstSeed + static_cast<long>(i)));
        std::istringstream in(results[i]);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("status ", 0) == 0) {
                EXPECT_EQ(line, "status ok");
            }
            if (line.rfind("left ", 0) == 0) ADD_FAILURE() << line;
            if (line.rfind("note ", 0) == 0 && line.rfind("note known dead end", 0) != 0 &&
                line.rfind("note replay saved", 0) != 0)
                ADD_FAILURE() << line;
            if (line.rfind("gates ", 0) == 0) gates += std::stol(line.substr(6));
        }
    }
    std::printf("Monkey in the children's profile over %ld games: the parental gate came up %ld times\n",
                games, gates);
    EXPECT_GT(gates, games);  // the monkey did knock at the gate
}

// Reads a saved recording back, replays it in a fresh game and hands that game to `check`.
template <class Check>
void replaySaved(std::stringstream& file, Check&& check) {
    std::string error;
    std::optional<eng::Recording> read = eng::Recording::read(file, error);
    ASSERT_TRUE(read) << error;
    WholeGame game({.seed = read->seed});
    game.engine.camera().screenSize = read->screen;
    game.engine.loadSceneNow(read->scene);
    eng::Replayer replay(std::move(*read));
    while (!replay.done()) game.engine.step(replay.beforeStep(game.engine));
    check(game);
}

// A saved failure is only useful if it plays back to the same picture: the recording of a monkey game,
// written and read back as the saved file is, replayed frame for frame in a fresh game (as
// `dressmaker --headless --replay` does) ends in the same scene with the same world.
TEST(ReliabilityMonkey, AGameSavedAsAReplayPlaysBackToTheSamePicture) {
    std::map<std::string, SceneStats> stats;
    long longFrames = 0, backPresses = 0;
    MonkeyGame played = playMonkeyGame(3, stats, longFrames, backPresses, 20);
    ASSERT_EQ(played.status, "ok");
    std::stringstream file;
    played.recording.write(file);
    replaySaved(file, [&](WholeGame& game) {
        EXPECT_EQ(game.engine.activeScene(), played.endScene);
        EXPECT_EQ(eng::worldHash(game.engine.world()), played.endHash);
    });
}

// The same for a game the autoplay played through (the buttons stage's player makes a choice of its own):
// the player's choices are no part of the game, so the recording of its taps replays to the same picture.
TEST(ReliabilityMonkey, AnAutoplayedGameSavedAsAReplayPlaysBackToTheSamePicture) {
    for (std::uint64_t seed : {3u, 8u}) {
        SCOPED_TRACE(seed);
        std::string endScene;
        std::uint64_t endHash = 0;
        int nextDraw = 0;  // the game's generator stands where it stood: the next order is the same
        std::stringstream file;
        {
            WholeGame played({.seed = seed});
            eng::Recorder recorder(seed, scenes::firstScene(), played.engine.camera().screenSize);
            played.h.setRecorder(&recorder);
            ASSERT_TRUE(played.play().ok);
            played.h.frames(30);
            endScene = played.engine.activeScene();
            endHash = eng::worldHash(played.engine.world());
            recorder.recording().write(file);
            nextDraw = played.engine.random().Range(0, 1 << 30);
        }
        replaySaved(file, [&](WholeGame& game) {
            EXPECT_EQ(game.engine.activeScene(), endScene);
            EXPECT_EQ(eng::worldHash(game.engine.world()), endHash);
            EXPECT_EQ(game.engine.random().Range(0, 1 << 30), nextDraw);
        });
    }
}

}  // namespace
