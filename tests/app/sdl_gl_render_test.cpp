// Drawing through SDL's GL renderers (desktop OpenGL and OpenGL ES 2, the web's), in a hidden window of
// SDL's offscreen video driver over the machine's EGL (Mesa's software GL here): what the other renderer
// tests, on SDL's software renderer, cannot show, because the GL renderers keep state of their own
// between one flush of the draws queued and the next.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/backend/sdl/scene_renderer.hpp"
#include "engine/media/sprite.hpp"
#include "platform/device/log.hpp"
#include "tests/app/sdl_test_support.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define DM_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DM_LEAK_CHECKED 1
#endif
#endif
#ifdef DM_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Mesa's GL drivers keep allocations for the life of the process (and are unloaded before the leak
// checker looks): what is allocated while these tests run is not counted as leaked. The rest of the
// suite checks the game's own memory.
struct NoLeakCheck {
#ifdef DM_LEAK_CHECKED
    NoLeakCheck() {
        __lsan_disable();
    }
    ~NoLeakCheck() {
        __lsan_enable();
    }
#endif
};

using sdltest::near;
using sdltest::Rgb;

const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};

struct GlRender : ::testing::TestWithParam<const char*> {
    NoLeakCheck noLeakCheck;
    sdltest::ArtDir art;
    eng::Engine engine;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<eng::sdl::SceneRenderer> scene;
    static constexpr int kW = 600;
    static constexpr int kH = 400;

    void SetUp() override {
        platform::Log::capture(true);
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, GetParam(), SDL_HINT_OVERRIDE);
        // As the game's window draws: SDL queues the draws and hands them to GL in batches (it does so
        // by default unless a driver is asked for by name, as here).
        SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_OVERRIDE);
        art.write("red.svg", sdltest::solidSvg("#ff0000"));
        art.write("blue.svg", sdltest::solidSvg("#0000ff"));
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
        window = SDL_CreateWindow("gl", 0, 0, kW, kH, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != GetParam())
            GTEST_SKIP() << "no " << GetParam() << " renderer here: " << SDL_GetError();
        scene = std::make_unique<eng::sdl::SceneRenderer>(renderer, art.art());
        engine.camera().screenSize = {static_cast<float>(kW), static_cast<float>(kH)};
    }
    void TearDown() override {
        scene.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
        platform::Log::capture(false);
    }

    eng::GameObject& sprite(const char* name, const char* image, eng::Vec2 at, eng::Vec2 size, int order) {
        auto& o = engine.world().create(name);
        o.setLocalPosition({at.x, at.y, 0});
        o.add<eng::SpriteRenderer>(eng::Sprite{image, size}, order);
        return o;
    }
    // Draws a frame (each picture made at once, as the first frame does) and reads it back.
    void frame() {
        scene->render(engine);
        ASSERT_EQ(scene->missingArt(), 0u);
        SDL_RenderPresent(renderer);
    }
    SDL_Color at(eng::Vec2 world) {
        // What the frame drew, read from the output before it is presented.
        scene->render(engine);
        const eng::Vec2 p = engine.camera().worldToScreen(world);
        const SDL_Rect one{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), 1, 1};
        Uint32 px = 0;
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4), 0)
            << SDL_GetError();
        SDL_RenderPresent(renderer);
        return {static_cast<Uint8>((px >> 16) & 0xff), static_cast<Uint8>((px >> 8) & 0xff),
                static_cast<Uint8>(px & 0xff), 255};
    }
};

// A picture is sampled nearest when drawn unturned at its own pixel size and smoothly when turned; a texture
// switching between the two, in a frame where the first picture drawn is the one the frame before ended
// with, must not make that first picture show the switching one.
TEST_P(GlRender, APictureSwitchingItsSamplingMidFrameDoesNotStandInForTheOneDrawnBefore) {
    // Frame 1: blue turned (smooth), then red unturned (nearest): the last texture drawn is red's.
    auto& blue = sprite("blue", "blue", {3, 0}, {2, 2}, 0);
    blue.setLocalEulerAngles({0.0f, 0.0f, 10.0f});
    sprite("red", "red", {-3, 0}, {2, 2}, 1);
    frame();
    // Frame 2: red first, then blue unturned, which makes its texture nearest in this frame.
    blue.get<eng::SpriteRenderer>()->sortingOrder = 2;
    blue.setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(near(at({-3, 0}), kRed)) << "red drawn with another picture";
    EXPECT_TRUE(near(at({3, 0}), kBlue));
    // Drawn again as it is, and with blue turned (smooth) again: the same pictures.
    EXPECT_TRUE(near(at({-3, 0}), kRed));
    blue.setLocalEulerAngles({0.0f, 0.0f, 10.0f});
    EXPECT_TRUE(near(at({-3, 0}), kRed));
    EXPECT_TRUE(near(at({3, 0}), kBlue));
}

// The next scene's background is filled into the texture the last one's let go of: through GL, the
// picture filled in is what draws there, beside a texture drawn in the same frames.
TEST_P(GlRender, APictureFilledIntoALetGoTextureDrawsAsItself) {
    art.write("green.svg", sdltest::solidSvg("#00ff00"));
    eng::sdl::ArtLibrary& lib = scene->art();
    lib.setRasterThreads(0);
    lib.setBackgroundRasterising(true);
    lib.setFirstSightInBackground(true);
    auto& red = sprite("background", "red", {0, 0}, {40, 40}, 0);  // past the view: a big texture
    sprite("blue", "blue", {3, 0}, {2, 2}, 1);
    for (int i = 0; i < 3; ++i) scene->render(engine);
    ASSERT_EQ(scene->missingArt(), 0u);
    EXPECT_TRUE(near(at({-3, 2}), kRed));
    lib.sceneStarted();
    red.SetActive(false);
    sprite("next background", "green", {0, 0}, {40, 40}, 0);
    scene->render(engine);
    lib.trim();
    scene->render(engine);
    ASSERT_EQ(scene->missingArt(), 0u);
    ASSERT_EQ(lib.stats().refilled, 1u);
    EXPECT_TRUE(near(at({-3, 2}), {0, 255, 0}));
    EXPECT_TRUE(near(at({3, 0}), kBlue));
    EXPECT_TRUE(near(at({-3, 2}), {0, 255, 0}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, GlRender, ::testing::Values("opengl", "opengles2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
