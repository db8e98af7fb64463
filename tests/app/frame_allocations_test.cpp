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

}  // namespace
