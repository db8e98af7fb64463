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
#include "engine/media/sprite.hpp"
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

}  // namespace
