// Heap allocations in a steady frame of the game, drawing included: a frame in which nothing comes or
// goes (no scene load, no ad appearing, no sound started) allocates nothing, neither in the engine's
// step nor in drawing it (the sprite and UI lists, text, the ad overlay and its signature).
//
// The game is the real one (its scenes, art, simulated ad networks and the app's ad overlay), drawn
// through the same SceneRenderer the window uses, into a software renderer. Allocations are counted by
// a replacement of the global operator new (bench/alloc_counter.hpp), per thread, so only the frame's
// own thread is seen. The sanitizer builds replace operator new themselves: the test is skipped there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ad_overlay.hpp"
#include "app/app_layers.hpp"
#include "app/game_setup.hpp"
#include "engine/backend/headless/headless.hpp"
#include "engine/backend/sdl/offscreen.hpp"
#include "engine/backend/sdl/text.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/IdleHint.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/input/Drag.hpp"
#include "platform/adnet/sim/sim_types.hpp"
#include "platform/device/log.hpp"
#include "tests/app/sdl_test_support.hpp"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define DM_COUNTS_ALLOCATIONS 0
#else
#define DM_COUNTS_ALLOCATIONS 1
#include "bench/alloc_counter.hpp"
#endif

namespace {

struct Drawn {
    std::uint64_t step = 0;
    std::uint64_t draw = 0;
};

// The window's frame without its present: step, prepare, and draw if it changed.
struct DrawnGame {
    app::GameSetup game;
    eng::sdl::Offscreen off{1200, 800};
    int drawn = 0;  // frames drawn (the others looked like the last one)
    explicit DrawnGame(const app::Options& o) : game(o, app::GameSetup::Store::Memory) {
        app::installAppLayers(game.engine(), off.scene(), nullptr, &game.ads());
    }
    Drawn frame() {
        Drawn d;
#if DM_COUNTS_ALLOCATIONS
        bench::AllocScope step;
        game.engine().step(1.0 / 60.0);
        d.step = step.allocations();
        bench::AllocScope draw;
        off.scene().prepare(game.engine());
        if (off.scene().changed()) {
            off.scene().draw();
            ++drawn;
        }
        d.draw = draw.allocations();
#endif
        return d;
    }
};

// The menu, where the ads live: six seconds in (the scene's entry, the ads' loads and the banner's
// appearance are behind it), then four seconds of frames, each of which must allocate nothing. The menu
// moves on most frames (pulsing buttons, ambient animations), so most of them are drawn.
TEST(FrameAllocations, SteadyFramesOfTheMenuAllocateNothingDrawingAndTheAdOverlayIncluded) {
#if !DM_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "operator new is the sanitizer's own here";
#endif
    sdltest::useDummyDrivers();
    platform::Log::capture(true);
    app::Options o;
    DrawnGame g(o);
    ASSERT_TRUE(g.off.ok());
    g.game.engine().settings().SetInt("Consent_Accepted", 1);
    g.game.engine().loadSceneNow("0MainScene");
    for (int i = 0; i < 6 * 60; ++i) g.frame();
    const int drawnBefore = g.drawn;
    for (int i = 0; i < 4 * 60; ++i) {
        const Drawn d = g.frame();
        EXPECT_EQ(d.step, 0u) << "the step of steady frame " << i;
        EXPECT_EQ(d.draw, 0u) << "the drawing of steady frame " << i;
    }
    EXPECT_GT(g.drawn, drawnBefore) << "nothing was drawn: the frames measured no drawing";
    EXPECT_FALSE(g.game.ads().sims().showing().empty()) << "no banner: the overlay was not measured";
    platform::Log::capture(false);
    platform::Log::take();
}

// The loading screen on its way to a stage without an interstitial: its bar grows and its percentage
// text reads a new number every other frame, a new text run each time, from a second in until the bar is
// nearly full. None of those frames may allocate.
TEST(FrameAllocations, TheLoadingScreenAllocatesNothingWhileItsBarAndPercentageMove) {
#if !DM_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "operator new is the sanitizer's own here";
#endif
    sdltest::useDummyDrivers();
    platform::Log::capture(true);
    app::Options o;
    DrawnGame g(o);
    ASSERT_TRUE(g.off.ok());
    LoadingScene::SceneNumber = 2;  // the shop: no interstitial on the way
    g.game.engine().loadSceneNow("LoadingScene");
    for (int i = 0; i < 60; ++i) g.frame();
    eng::GameObject* text = g.game.engine().world().find("percentageText");
    const eng::UIText* percentage = text ? text->get<eng::UIText>() : nullptr;
    ASSERT_NE(percentage, nullptr);
    const std::string first = percentage->text;
    const int drawnBefore = g.drawn;
    // 2 s more: the bar at about 90 %, short of the frame that loads the next scene.
    for (int i = 0; i < 2 * 60; ++i) {
        const Drawn d = g.frame();
        EXPECT_EQ(d.step, 0u) << "the step of frame " << i << " (" << percentage->text << " %)";
        EXPECT_EQ(d.draw, 0u) << "the drawing of frame " << i << " (" << percentage->text << " %)";
    }
    EXPECT_EQ(g.game.engine().activeScene(), "LoadingScene");
    EXPECT_NE(percentage->text, first) << "the percentage did not move";
    EXPECT_GE(g.drawn - drawnBefore, 60) << "the moving bar was not drawn";
    platform::Log::capture(false);
    platform::Log::take();
    LoadingScene::SceneNumber = 0;
}

// The cash register with an item waiting at the till: its price sign shows, and a child who does
// nothing gets the idle hint's hand pulsing over the key to type. The hint asks every frame which key
// that is; the frames in which the hand shows, pulses and follows the key allocate nothing.
TEST(FrameAllocations, TheCashRegisterAllocatesNothingWhileItsPriceSignAndIdleHintShow) {
#if !DM_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "operator new is the sanitizer's own here";
#endif
    sdltest::useDummyDrivers();
    platform::Log::capture(true);
    app::Options o;
    DrawnGame g(o);
    ASSERT_TRUE(g.off.ok());
    eng::Engine& engine = g.game.engine();
    engine.loadSceneNow("3cashRgister");
    auto signShown = [&] {
        eng::GameObject* sign = engine.world().find("plzEntrPrice");
        const auto* r = sign ? sign->get<eng::SpriteRenderer>() : nullptr;
        return r && r->enabled();
    };
    const IdleHint* hint = nullptr;
    for (int i = 0; i < 20 * 60 && !(hint && hint->showing()); ++i) {
        g.frame();
        if (eng::GameObject* holder = engine.world().find("idleHint")) hint = holder->get<IdleHint>();
    }
    ASSERT_TRUE(signShown()) << "no item reached the till";
    ASSERT_TRUE(hint && hint->showing()) << "the idle hint never showed";
    for (int i = 0; i < 30; ++i) g.frame();  // the frame that shows the hand makes its pulse
    const int drawnBefore = g.drawn;
    for (int i = 0; i < 4 * 60; ++i) {
        const Drawn d = g.frame();
        EXPECT_EQ(d.step, 0u) << "the step of frame " << i;
        EXPECT_EQ(d.draw, 0u) << "the drawing of frame " << i;
    }
    EXPECT_TRUE(signShown());
    EXPECT_TRUE(hint->showing() && hint->pointingAt() != nullptr) << "the hint stopped pointing";
    EXPECT_GT(g.drawn, drawnBefore) << "the pulsing hand was not drawn";
    platform::Log::capture(false);
    platform::Log::take();
}

// While it lives, the log writes its lines nowhere but to a sink, as in the window where they go to
// standard error: a capturing log keeps each line (which allocates), and that is the test's, not the
// game's.
struct LogToSink {
    explicit LogToSink(std::function<void(std::string_view)> sink) {
        platform::Log::setSink(std::move(sink));
        platform::Log::capture(false);
        platform::Log::echo(false);
    }
    ~LogToSink() {
        platform::Log::setSink(nullptr);
        platform::Log::capture(true);
    }
};

// The menu on a visit after the first: the ad networks' events land in its steady frames. From its first
// second on, the rewarded-video offer starts (it subscribes to the first network's video, asks it for a
// video and makes the second network's, which loads and calls back through the offer's host), and the
// menu asks for a banner, which replaces the one before (the old one hidden and destroyed, a new one made,
// loaded and shown, the overlay laid out again). None of those frames may allocate, drawing included.
TEST(FrameAllocations, TheMenusAdEventsAllocateNothingOnAVisitAfterTheFirst) {
#if !DM_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "operator new is the sanitizer's own here";
#endif
    sdltest::useDummyDrivers();
    platform::Log::capture(true);
    app::Options o;
    DrawnGame g(o);
    ASSERT_TRUE(g.off.ok());
    g.game.engine().settings().SetInt("Consent_Accepted", 1);
    g.game.engine().loadSceneNow("0MainScene");
    for (int i = 0; i < 6 * 60; ++i) g.frame();
    g.game.engine().loadSceneNow("0MainScene");
    for (int i = 0; i < 50; ++i) g.frame();  // the entry; the offer starts at 1 s
    g.game.ads().sims().takeCalls();
    int videosLoaded = 0;
    std::vector<Drawn> frames;
    {
        LogToSink sink([&videosLoaded](std::string_view line) {
            videosLoaded += line == "HandleRewardBasedVideoLoaded event received" ? 1 : 0;
        });
        for (int i = 0; i < 5 * 60; ++i) frames.push_back(g.frame());
    }
    std::vector<std::string> calls = platform::adnet::sim::describe(g.game.ads().sims().takeCalls());
    auto made = [&calls](const std::string& part) {
        return std::any_of(calls.begin(), calls.end(),
                           [&part](const std::string& c) { return c.find(part) != std::string::npos; });
    };
    ASSERT_TRUE(made("first create banner")) << "no banner was asked for";
    ASSERT_TRUE(made("first destroy banner")) << "the banner before was not replaced";
    ASSERT_TRUE(made("first load rewarded-video")) << "the offer asked for no video";
    ASSERT_TRUE(made("second load rewarded-video")) << "the offer made no second-network video";
    EXPECT_EQ(videosLoaded, 1) << "the first network's video did not reach the offer";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].step, 0u) << "the step of frame " << i + 50;
        EXPECT_EQ(frames[i].draw, 0u) << "the drawing of frame " << i + 50;
    }
    EXPECT_FALSE(g.game.ads().sims().showing().empty()) << "no banner: the overlay was not measured";
    // The offer, now with a video: its button tapped opens its panel, the panel's cross closes it. At the
    // second opening (the first one showed the panel's pictures and texts for the first time), neither
    // tap nor the frames after it allocate: a guarded action without a gate is not kept for later.
    eng::World& world = g.game.engine().world();
    eng::GameObject* panel = world.findIncludingInactive("offerPanel");
    ASSERT_NE(panel, nullptr);
    for (int round = 0; round < 2; ++round)
        for (const char* tapped : {"rewardedVideoButton", "offerCloseButton"}) {
            SCOPED_TRACE(tapped);
            eng::GameObject* o = world.find(tapped);
            auto* button = o ? o->get<eng::UIButton>() : nullptr;
            ASSERT_TRUE(button && button->interactable) << "not there to tap";
            std::uint64_t allocations = 0;
#if DM_COUNTS_ALLOCATIONS
            bench::AllocScope scope;
            button->tap();
            for (int i = 0; i < 10; ++i) g.frame();
            allocations = scope.allocations();
#endif
            if (round == 1) {
                EXPECT_EQ(allocations, 0u);
            }
            EXPECT_EQ(panel->activeSelf(), std::string_view(tapped) == "rewardedVideoButton");
        }
    platform::Log::capture(false);
    platform::Log::take();
}

// The loading screen on its way to a stage after which an interstitial shows: at 80 % of the bar the
// first network's interstitial is shown (the game pauses under it, the network raises its opening), it
// closes by itself, the network raises its close, the manager logs both and asks for the next one a second
// later, and the bar goes on. From the first second to the frame before the stage loads, nothing may
// allocate: the step, the ad runtime's frame and the overlay drawn over the game included.
TEST(FrameAllocations, AnInterstitialOverTheLoadingScreenAllocatesNothing) {
#if !DM_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "operator new is the sanitizer's own here";
#endif
    sdltest::useDummyDrivers();
    platform::Log::capture(true);
    app::Options o;
    DrawnGame g(o);
    ASSERT_TRUE(g.off.ok());
    eng::Engine& engine = g.game.engine();
    engine.settings().SetInt("Consent_Accepted", 1);
    engine.loadSceneNow("0MainScene");
    for (int i = 0; i < 4 * 60; ++i) g.frame();  // the ad object starts, its interstitial loads
    LoadingScene::SceneNumber = 3;               // the checkout: an interstitial on the way
    engine.loadSceneNow("LoadingScene");
    for (int i = 0; i < 60; ++i) g.frame();
    g.game.ads().sims().takeCalls();
    bool covered = false;
    int closes = 0;
    std::vector<Drawn> frames;
    {
        LogToSink sink(
            [&closes](std::string_view line) { closes += line == "HandleAdClosed event received" ? 1 : 0; });
        for (int i = 0; i < 10 * 60 && engine.activeScene() == "LoadingScene"; ++i) {
            const std::uint64_t loads = engine.sceneLoads();
            const Drawn d = g.frame();
            if (engine.sceneLoads() != loads) break;  // the frame that loads the stage
            frames.push_back(d);
            covered = covered || g.game.ads().fullScreenShowing();
        }
    }
    ASSERT_TRUE(covered) << "no interstitial showed";
    EXPECT_FALSE(g.game.ads().fullScreenShowing()) << "the interstitial did not close";
    std::vector<std::string> calls = platform::adnet::sim::describe(g.game.ads().sims().takeCalls());
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.find("first show interstitial") == 0; }));
    EXPECT_EQ(closes, 1) << "the close did not reach the manager";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].step, 0u) << "the step of frame " << i + 60;
        EXPECT_EQ(frames[i].draw, 0u) << "the drawing of frame " << i + 60;
    }
    platform::Log::capture(false);
    platform::Log::take();
    LoadingScene::SceneNumber = 0;
}

// The cash register's conveyor belt brings the first item to the till: the till takes it (it moves the
// item under "Main", gives it a Drag so the child can carry it to the bag, stops the belt and shows the
// price sign). The frames up to and including that one allocate nothing: the room is made ahead when
// the stage starts. (A player who checked out before: the stored price is there.)
TEST(FrameAllocations, AnItemReachingTheTillAllocatesNothing) {
#if !DM_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "operator new is the sanitizer's own here";
#endif
    sdltest::useDummyDrivers();
    platform::Log::capture(true);
    app::Options o;
    DrawnGame g(o);
    ASSERT_TRUE(g.off.ok());
    eng::Engine& engine = g.game.engine();
    engine.settings().SetInt("digit", 0);
    engine.loadSceneNow("3cashRgister");
    auto signShown = [&] {
        eng::GameObject* sign = engine.world().find("plzEntrPrice");
        const auto* r = sign ? sign->get<eng::SpriteRenderer>() : nullptr;
        return r && r->enabled();
    };
    for (int i = 0; i < 60; ++i) g.frame();
    ASSERT_FALSE(signShown()) << "an item was at the till within a second: the frame was not measured";
    std::uint64_t steps = 0;
    int frames = 0;
    {
        LogToSink sink([](std::string_view) {});
        for (; frames < 30 * 60 && !signShown(); ++frames) steps += g.frame().step;
    }
    ASSERT_TRUE(signShown()) << "no item reached the till";
    int dragged = 0;
    if (eng::GameObject* main = engine.world().find("Main"))
        for (eng::GameObject* c : main->children()) dragged += c->get<Drag>() != nullptr ? 1 : 0;
    EXPECT_EQ(dragged, 1) << "the item at the till has no Drag under Main";
    EXPECT_EQ(steps, 0u) << "over " << frames << " frames, the item's arrival at the till included";
    platform::Log::capture(false);
    platform::Log::take();
}

// Text runs whose text changes: a counter drawn with a new number every frame (at one of three sizes),
// for long enough that the runs of old numbers are dropped and their places taken by new ones, over and
// over. Once the cache holds as many runs as that takes, making a new run and dropping an old one
// allocate nothing, and a number drawn a moment ago is still found as the run it was.
TEST(FrameAllocations, TextRunsOfAChangingNumberAllocateNothingOnceTheCacheIsWarm) {
#if !DM_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "operator new is the sanitizer's own here";
#endif
    sdltest::useDummyDrivers();
    platform::Log::capture(true);
    eng::sdl::Offscreen off{400, 200};
    ASSERT_TRUE(off.ok());
    eng::sdl::TextRenderer& text = off.scene().text();
    ASSERT_TRUE(text.hasFont()) << "no font (install fonts-dejavu-core)";
    const std::string label = "a label longer than a short string's own room";
    auto numberText = [](int n) {
        char number[32] = {};
        std::snprintf(number, sizeof number, "%d", n);
        return std::string(number);  // short: no allocation of its own
    };
    auto px = [](int n) { return 24 + n % 3; };
    constexpr int kFrames = 2400;
    std::vector<SDL_Texture*> made(kFrames, nullptr);
    auto frame = [&](int n) {
        text.beginFrame();
        const eng::sdl::TextRenderer::Run r = text.get(numberText(n), px(n));
        text.get(label, 18);
        text.measure(label, 18);
        made[static_cast<std::size_t>(n)] = r.texture;
        return r;
    };
    // Warm: more frames than runs are kept for, so old numbers have been dropped.
    for (int n = 0; n < 900; ++n) frame(n);
    std::uint64_t allocations = 0;
    int drawn = 0;
    int lost = 0;
    for (int n = 900; n < kFrames; ++n) {
#if DM_COUNTS_ALLOCATIONS
        bench::AllocScope scope;
        const eng::sdl::TextRenderer::Run r = frame(n);
        allocations += scope.allocations();
#else
        const eng::sdl::TextRenderer::Run r = frame(n);
#endif
        if (r.texture && r.w > 0) ++drawn;
        // A number of 100 frames ago is still cached: the same run comes back.
        if (text.get(numberText(n - 100), px(n - 100)).texture != made[static_cast<std::size_t>(n - 100)])
            ++lost;
    }
    EXPECT_EQ(allocations, 0u) << "over 1,500 frames of a new number each";
    EXPECT_EQ(drawn, 1500) << "runs were not made";
    EXPECT_EQ(lost, 0) << "runs still in use were not found again";
    EXPECT_LT(text.cachedRuns(), 1000u) << "old runs are not dropped";
    platform::Log::capture(false);
    platform::Log::take();
}

// The engine's events in play: frames in which something happens (an object shown and hidden with its
// children and their behaviours, a button tapped, an animation reaching its end event, a routine
// started by name, trigger contacts coming and going, a tween made) allocate nothing once the first
// of each has happened. Operation and routine names are longer than a short string's own room, so a
// lookup that made a string of its name would be seen.
struct Probe : eng::Behaviour {
    int enables = 0;
    int calls = 0;
    int routineSteps = 0;
    int contacts = 0;
    Probe() {
        bind("operationWithALongName", [this] { ++calls; });
        bindRoutine("routineWithALongName", [this] { return steps(); });
    }
    void OnEnable() override { ++enables; }
    void OnTriggerEnter(eng::GameObject&) override { ++contacts; }
    eng::Routine steps() {
        ++routineSteps;
        co_await eng::NextFrame();
        ++routineSteps;
    }
};

struct EventCase {
    const char* name;
    // Builds what the case needs and returns what one frame does before the step, and the count of the
    // events it made happen.
    std::function<std::pair<std::function<void(int)>, std::function<int()>>(eng::Engine&)> build;
};

const std::vector<EventCase>& eventCases() {
    static const std::vector<EventCase> cases = {
        {"an object shown and hidden, with children and their behaviours",
         [](eng::Engine& e) {
             eng::World& w = e.world();
             eng::GameObject& top = w.create("top");
             Probe& p = top.add<Probe>();
             for (int i = 0; i < 6; ++i) {
                 eng::GameObject& child = w.create("child", &top);
                 child.add<Probe>();
                 w.create("grandchild", &child).add<Probe>();
             }
             return std::pair{std::function<void(int)>([&top](int f) { top.SetActive(f % 2 == 0); }),
                              std::function<int()>([&p] { return p.enables; })};
         }},
        {"objects made inactive shown for the first time, their behaviours woken and started",
         [](eng::Engine& e) {
             eng::World& w = e.world();
             auto waiting = std::make_shared<std::vector<eng::GameObject*>>();
             auto started = std::make_shared<int>(0);
             struct Starter : eng::Behaviour {
                 int* started = nullptr;
                 void Start() override { ++*started; }
             };
             for (int i = 0; i < 200; ++i) {
                 eng::GameObject& o = w.create("waiting", nullptr, false);
                 o.add<Starter>().started = started.get();
                 waiting->push_back(&o);
             }
             return std::pair{std::function<void(int)>([waiting](int f) {
                                  if (static_cast<std::size_t>(f) < waiting->size())
                                      (*waiting)[static_cast<std::size_t>(f)]->SetActive(true);
                              }),
                              std::function<int()>([started] { return *started; })};
         }},
        {"a button tapped",
         [](eng::Engine& e) {
             eng::GameObject& o = e.world().create("button");
             Probe& p = o.add<Probe>();
             eng::UIButton& b =
                 o.add<eng::UIButton>(eng::Vec2{1, 1}, eng::ButtonAction{{}, "operationWithALongName", {}});
             return std::pair{std::function<void(int)>([&b](int) { b.tap(); }),
                              std::function<int()>([&p] { return p.calls; })};
         }},
        {"an animation reaching its end event",
         [](eng::Engine& e) {
             eng::GameObject& o = e.world().create("animated");
             Probe& p = o.add<Probe>();
             eng::AnimationClip clip;
             clip.name = "once";
             clip.length = 0.05f;
             clip.tracks.push_back({"", eng::AnimProperty::PosX, {{0.0f, 0.0f}, {0.05f, 1.0f}}});
             clip.endEvent = "operationWithALongName";
             eng::Animator& a = o.add<eng::Animator>(std::vector<eng::AnimationClip>{clip});
             return std::pair{std::function<void(int)>([&a](int f) {
                                  if (f % 6 == 0) a.Play("once");
                              }),
                              std::function<int()>([&p] { return p.calls; })};
         }},
        {"a routine started by name",
         [](eng::Engine& e) {
             eng::GameObject& o = e.world().create("routines");
             Probe& p = o.add<Probe>();
             return std::pair{std::function<void(int)>([&p](int f) {
                                  if (f % 3 == 0) p.StartCoroutine("routineWithALongName");
                              }),
                              std::function<int()>([&p] { return p.routineSteps; })};
         }},
        {"trigger contacts coming and going",
         [](eng::Engine& e) {
             eng::World& w = e.world();
             eng::GameObject& a = w.create("a");
             a.add<eng::BoxCollider>(eng::Vec2{1, 1}, true);
             Probe& p = a.add<Probe>();
             eng::GameObject& b = w.create("b");
             b.add<eng::BoxCollider>(eng::Vec2{1, 1}, true);
             b.add<Probe>();
             return std::pair{std::function<void(int)>([&b](int f) {
                                  b.setPosition({f % 2 == 0 ? 0.2f : 3.0f, 0.0f, 0.0f});
                              }),
                              std::function<int()>([&p] { return p.contacts; })};
         }},
        {"components added in play, each after one of its kind was destroyed",
         [](eng::Engine& e) {
             eng::World& w = e.world();
             auto objects = std::make_shared<std::vector<eng::GameObject*>>();
             for (int i = 0; i < 200; ++i) {
                 eng::GameObject& o = w.create("holder");
                 o.reserveComponents(1);  // room in its list: the component's own storage is measured
                 objects->push_back(&o);
             }
             auto enables = std::make_shared<int>(0);
             struct Counted : eng::Behaviour {
                 explicit Counted(int* count) : enables(count) {}
                 int* enables;
                 eng::Vec3 state[8]{};  // a component of some size
                 void OnEnable() override { ++*enables; }
             };
             return std::pair{
                 std::function<void(int)>([objects, enables](int f) {
                     eng::GameObject* o = (*objects)[static_cast<std::size_t>(f)];
                     o->add<Counted>(enables.get());
                     if (f > 0) eng::Destroy((*objects)[static_cast<std::size_t>(f - 1)]->get<Counted>());
                 }),
                 std::function<int()>([enables] { return *enables; })};
         }},
        {"objects moved under others in play, with room made ahead",
         [](eng::Engine& e) {
             eng::World& w = e.world();
             eng::GameObject& basket = w.create("basket");
             basket.reserveChildren(200);
             auto items = std::make_shared<std::vector<eng::GameObject*>>();
             for (int i = 0; i < 200; ++i) items->push_back(&w.create("item"));
             return std::pair{
                 std::function<void(int)>(
                     [items, &basket](int f) { (*items)[static_cast<std::size_t>(f)]->setParent(&basket); }),
                 std::function<int()>([&basket] { return static_cast<int>(basket.children().size()); })};
         }},
        {"delayed calls made and run",
         [](eng::Engine& e) {
             eng::GameObject& o = e.world().create("delays");
             Probe& p = o.add<Probe>();
             return std::pair{std::function<void(int)>([&p](int f) {
                                  if (f % 2 == 0) p.Invoke("operationWithALongName", 0.01);
                              }),
                              std::function<int()>([&p] { return p.calls; })};
         }},
        {"a tween made and finished",
         [](eng::Engine& e) {
             eng::GameObject& o = e.world().create("moved");
             auto made = std::make_shared<int>(0);
             return std::pair{std::function<void(int)>([&o, made](int f) {
                                  if (f % 4 != 0) return;
                                  eng::Tween::Move(o).x(static_cast<float>(f % 8)).time(0.03f);
                                  ++*made;
                              }),
                              std::function<int()>([made] { return *made; })};
         }},
    };
    return cases;
}

TEST(FrameAllocations, TheEnginesEventsInPlayAllocateNothingOnceEachHasHappened) {
#if !DM_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "operator new is the sanitizer's own here";
#endif
    for (const EventCase& c : eventCases()) {
        SCOPED_TRACE(c.name);
        eng::Engine engine;
        eng::Headless h{engine};
        auto [poke, count] = c.build(engine);
        h.frames(1);
        for (int f = 0; f < 60; ++f) {
            poke(f);
            h.frames(1);
        }
        const int before = count();
        std::uint64_t allocations = 0;
        for (int f = 60; f < 180; ++f) {
#if DM_COUNTS_ALLOCATIONS
            bench::AllocScope scope;
            poke(f);
            h.frames(1);
            allocations += scope.allocations();
#endif
        }
        EXPECT_EQ(allocations, 0u);
        EXPECT_GT(count(), before + 10) << "the events did not happen";
    }
}

// An animation's sprite track that changes a picture deep below the animated object, to a name longer
// than the one it was built with (and than a short string's own room), for the first time in its
// second second: the frame that sets it allocates nothing, nor do the frames that find the picture's
// object by its path (longer than a short string's room too). The room was made when the engine first
// saw the animator.
TEST(FrameAllocations, ASpriteTracksFirstLongerPictureAllocatesNothing) {
#if !DM_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "operator new is the sanitizer's own here";
#endif
    eng::Engine engine;
    eng::Headless h{engine};
    eng::World& w = engine.world();
    eng::GameObject& tool = w.create("tool");
    eng::GameObject& holder = w.create("scissorsWithALongName", &tool);
    eng::GameObject& blade = w.create("blade", &holder);
    auto& picture = blade.add<eng::SpriteRenderer>(eng::Sprite{"blade_open", {1, 1}});
    const std::string closed = "blade_closed_with_a_long_name#7";
    eng::AnimationClip clip;
    clip.name = "snip";
    clip.length = 3.0f;
    clip.spriteTracks.push_back(
        {"scissorsWithALongName/blade", {{0.0f, {"blade_open", {1, 1}}}, {1.5f, {closed, {1, 1}}}}});
    tool.add<eng::Animator>(std::vector<eng::AnimationClip>{clip});
    h.frames(60);
    ASSERT_EQ(picture.sprite.image, "blade_open");
    std::uint64_t allocations = 0;
    for (int f = 60; f < 120; ++f) {
#if DM_COUNTS_ALLOCATIONS
        bench::AllocScope scope;
        h.frames(1);
        allocations += scope.allocations();
#endif
    }
    EXPECT_EQ(picture.sprite.image, closed) << "the track did not change the picture";
    EXPECT_EQ(allocations, 0u);
}

// The ad overlay laid out again when what the networks show changes (an interstitial over the banner,
// then another network's, then the banner alone) or the window's view changes: in place, so once it has
// held as many items as it does, laying it out and fitting its labels allocate nothing, and the items
// are those a fresh layout makes.
TEST(FrameAllocations, TheAdOverlayIsLaidOutAgainInPlace) {
#if !DM_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "operator new is the sanitizer's own here";
#endif
    namespace sim = platform::adnet::sim;
    auto ad = [](sim::NetworkId n, sim::AdKind kind, sim::ScreenPosition where, std::uint64_t id) {
        sim::ShowingAd a;
        a.network = n;
        a.id = id;
        a.kind = kind;
        a.adId = "an-ad-unit-identifier-of-some-length/123456";
        a.position = where;
        if (kind == sim::AdKind::Banner) a.size = {320, 50, false};
        return a;
    };
    const std::vector<std::vector<sim::ShowingAd>> lists = {
        {ad(sim::NetworkId::First, sim::AdKind::Banner, sim::ScreenPosition::BottomLeft, 1),
         ad(sim::NetworkId::First, sim::AdKind::Interstitial, sim::ScreenPosition::FullScreen, 2)},
        {ad(sim::NetworkId::First, sim::AdKind::Banner, sim::ScreenPosition::Top, 3),
         ad(sim::NetworkId::Video, sim::AdKind::Video, sim::ScreenPosition::FullScreen, 1)},
        {ad(sim::NetworkId::Second, sim::AdKind::Banner, sim::ScreenPosition::Bottom, 4)},
        {},
    };
    const std::vector<app::OverlayBox> views = {{0, 0, 1200, 800}, {140, 0, 1920, 1080}};
    // About 0.55 em a letter, lines of 1.2 em.
    const app::MeasureText measure = [](const std::string& text, int px) {
        const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        return std::pair<int, int>{static_cast<int>(text.size()) * px * 55 / 100 / lines,
                                   px * 12 / 10 * lines};
    };
    std::vector<app::AdOverlayItem> items;
    std::uint64_t allocations = 0;
    int laidOut = 0;
    for (int round = 0; round < 6; ++round)
        for (const auto& list : lists)
            for (const app::OverlayBox& view : views) {
#if DM_COUNTS_ALLOCATIONS
                bench::AllocScope scope;
                app::adOverlayInto(list, view, items);
                app::fitLabels(items, measure, 28.0f, 36.0f);
                if (round > 0) allocations += scope.allocations();
#endif
                std::vector<app::AdOverlayItem> fresh = app::adOverlay(list, view);
                app::fitLabels(fresh, measure, 28.0f, 36.0f);
                ASSERT_EQ(items.size(), fresh.size());
                for (std::size_t i = 0; i < items.size(); ++i) {
                    const app::AdOverlayItem& a = items[i];
                    const app::AdOverlayItem& b = fresh[i];
                    EXPECT_TRUE(a.ad == b.ad && a.box == b.box && a.label == b.label &&
                                a.labelText == b.labelText && a.labelPx == b.labelPx &&
                                a.labelBox == b.labelBox && a.fullScreen == b.fullScreen &&
                                a.closeBox == b.closeBox && a.closeLabel == b.closeLabel &&
                                a.closeGlyph == b.closeGlyph && a.closeGlyphPx == b.closeGlyphPx)
                        << "item " << i << " differs from a fresh layout";
                }
                ++laidOut;
            }
    EXPECT_EQ(allocations, 0u) << "over " << laidOut << " layouts after the first round";
}

// Frames that ask the art library for pictures at new sizes (one scaling up through the ladder's
// steps, then resting at a size the ladder does not have, so that size is made exactly and the ladder
// one goes; another shrinking), and that collect what the background rasteriser made, allocate nothing
// once the library has seen the pictures: set up as in the window (every picture made in the
// background, exact sizes for pictures at rest). The names are longer than a string keeps inline, so a
// copied name would show.
TEST(FrameAllocations, FramesAskingForNewArtSizesAndCollectingFinishedPicturesAllocateNothing) {
#if !DM_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "operator new is the sanitizer's own here";
#else
    sdltest::useDummyDrivers();
    platform::Log::capture(true);
    sdltest::ArtDir dir;
    dir.write("a_picture_with_a_long_name.svg", sdltest::halvesSvg("#0000f1", "#00ff00"));
    dir.write("a_picture_with_a_long_name.pal", "1: #e53935\n");
    dir.write("another_long_named_picture.svg", sdltest::solidSvg("#ff0000"));
    eng::sdl::Offscreen off(1200, 800, dir.art());
    ASSERT_TRUE(off.ok());
    eng::sdl::ArtLibrary& lib = off.scene().art();
    lib.setBackgroundRasterising(true);
    lib.setFirstSightInBackground(true);
    lib.setExactSizes(true);
    eng::Engine engine;
    auto& grows = engine.world().create("grows");
    grows.add<eng::SpriteRenderer>(eng::Sprite{"a_picture_with_a_long_name#1", {2, 2}});
    auto& shrinks = engine.world().create("shrinks");
    shrinks.setLocalPosition({4, 0, 0});
    shrinks.add<eng::SpriteRenderer>(eng::Sprite{"another_long_named_picture", {2, 2}});
    // First sight: the pictures are read and made.
    for (int i = 0; i < 3; ++i) {
        off.render(engine);
        lib.finishPending();
    }
    const std::size_t before = lib.stats().rasterisations;
    std::vector<std::uint64_t> allocations;
    for (int i = 0; i < 90; ++i) {
        // 160 to 368 pixels over 60 frames, then at rest (the ladder's nearest step is 406 pixels).
        const float s = i < 60 ? 1.0f + 0.0225f * static_cast<float>(i) : 2.3f;
        grows.setLocalScale({s, s, 1});
        const float t = 1.5f - 0.01f * static_cast<float>(std::min(i, 60));
        shrinks.setLocalScale({t, t, 1});
        bench::AllocScope scope;
        off.render(engine);
        lib.finishPending();  // the frame collects every finished picture
        allocations.push_back(scope.allocations());
    }
    EXPECT_GE(lib.stats().rasterisations, before + 12) << "new sizes were asked for and made";
    EXPECT_EQ(off.scene().missingArt(), 0u);
    ASSERT_EQ(off.scene().commands().size(), 2u);
    EXPECT_TRUE(off.scene().commands()[0].nearest || off.scene().commands()[1].nearest)
        << "the picture at rest is drawn from its exact size";
    for (std::size_t i = 0; i < allocations.size(); ++i) EXPECT_EQ(allocations[i], 0u) << "frame " << i;
    platform::Log::capture(false);
    platform::Log::take();
#endif
}

// A scene visited again: its pictures, let go of by the trim of the scene between, are shown again.
// Those frames allocate nothing, the ones that make the pictures again included: in the window's set-up
// (made in the background, exact sizes for pictures at rest) and as a screenshot makes them (at once, in
// the frame). One picture is a palette variant, the other a plain kind; both names are longer than a
// string keeps inline, so a name or a text copied would show. Then another variant of the same kind,
// never shown before (a fabric picked in a later game), shows: its frames allocate nothing either.
TEST(FrameAllocations, APictureShownAgainAfterTheTrimAndANewVariantOfAKindReadAllocateNothing) {
#if !DM_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "operator new is the sanitizer's own here";
#else
    sdltest::useDummyDrivers();
    platform::Log::capture(true);
    for (const bool background : {true, false}) {
        SCOPED_TRACE(background ? "made in the background" : "made in the frame");
        sdltest::ArtDir dir;
        dir.write("a_picture_with_a_long_name.svg", sdltest::halvesSvg("#0000f1", "#0000f2"));
        dir.write("a_picture_with_a_long_name.pal", "1: #e53935 #00ff00\n2: #ffff00 none\n");
        dir.write("another_long_named_picture.svg", sdltest::solidSvg("#ff0000"));
        eng::sdl::Offscreen off(1200, 800, dir.art());
        ASSERT_TRUE(off.ok());
        eng::sdl::ArtLibrary& lib = off.scene().art();
        if (background) {
            lib.setBackgroundRasterising(true);
            lib.setFirstSightInBackground(true);
            lib.setExactSizes(true);
        }
        eng::Engine engine;
        auto& variant = engine.world().create("variant");
        variant.add<eng::SpriteRenderer>(eng::Sprite{"a_picture_with_a_long_name#1", {2, 2}});
        auto& plain = engine.world().create("plain");
        plain.setLocalPosition({4, 0, 0});
        plain.add<eng::SpriteRenderer>(eng::Sprite{"another_long_named_picture", {2, 2}});
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                off.render(engine);
                lib.finishPending();
            }
        };
        frames(3);
        // The scene between: neither picture drawn, then its trim.
        lib.sceneStarted();
        variant.SetActive(false);
        plain.SetActive(false);
        frames(3);
        lib.trim();
        ASSERT_EQ(lib.stats().textures, 0u);
        // The scene again.
        lib.sceneStarted();
        variant.SetActive(true);
        plain.SetActive(true);
        const std::size_t before = lib.stats().rasterisations;
        std::vector<std::uint64_t> allocations;
        for (int i = 0; i < 3; ++i) {
            bench::AllocScope scope;
            frames(1);
            allocations.push_back(scope.allocations());
        }
        EXPECT_EQ(lib.stats().rasterisations, before + 2) << "both pictures made again";
        EXPECT_EQ(lib.stats().textures, 2u);
        EXPECT_EQ(off.scene().missingArt(), 0u);
        for (std::size_t i = 0; i < allocations.size(); ++i) EXPECT_EQ(allocations[i], 0u) << "frame " << i;
        // The same kind's second variant, never shown.
        variant.get<eng::SpriteRenderer>()->sprite.image = "a_picture_with_a_long_name#2";
        std::uint64_t newVariant = 0;
        for (int i = 0; i < 3; ++i) {
            bench::AllocScope scope;
            frames(1);
            newVariant += scope.allocations();
        }
        EXPECT_EQ(lib.stats().rasterisations, before + 3) << "the new variant made";
        EXPECT_EQ(off.scene().missingArt(), 0u);
        EXPECT_EQ(newVariant, 0u) << "the frames showing a variant not shown before";
    }
    platform::Log::capture(false);
    platform::Log::take();
#endif
}

}  // namespace
