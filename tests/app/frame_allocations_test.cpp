// Heap allocations in a steady frame of the game, drawing included: a frame in which nothing comes or
// goes (no scene load, no ad appearing, no sound started) allocates nothing, neither in the engine's
// step nor in drawing it (the sprite and UI lists, text, the ad overlay and its signature).
//
// The game is the real one (its scenes, art, simulated ad networks and the app's ad overlay), drawn
// through the same SceneRenderer the window uses, into a software renderer. Allocations are counted by
// a replacement of the global operator new (bench/alloc_counter.hpp), per thread, so only the frame's
// own thread is seen. The sanitizer builds replace operator new themselves: the test is skipped there.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_layers.hpp"
#include "app/game_setup.hpp"
#include "engine/backend/sdl/offscreen.hpp"
#include "engine/backend/sdl/text.hpp"
#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/IdleHint.hpp"
#include "game/flow/LoadingScene.hpp"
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

}  // namespace
