// A window whose graphics go away and come back (a browser taking the page's WebGL context and giving a
// fresh one, a driver resetting its device): while they are gone the game goes on undrawn and no picture
// is spoilt; once a renderer is made again the scene shows exactly as before. The window runs on SDL's
// dummy video driver with SDL's software renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/window.hpp"
#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "platform/device/log.hpp"
#include "tests/app/sdl_test_support.hpp"

namespace {

struct RendererRemade : ::testing::Test {
    sdltest::ArtDir art;
    eng::Engine engine;
    std::unique_ptr<eng::sdl::Window> window;

    void SetUp() override {
        sdltest::useDummyDrivers();
        platform::Log::capture(true);
        art.write(
            "sky.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 150 100\"><rect width=\"150\" "
            "height=\"100\" fill=\"#a0d8ff\"/><circle cx=\"30\" cy=\"20\" r=\"12\" fill=\"#ffd040\"/></svg>");
        art.write("halves.svg", sdltest::halvesSvg("#ff8000", "#0080ff"));
        window = std::make_unique<eng::sdl::Window>(sdltest::windowConfig(art.art(), 600, 400));
        ASSERT_TRUE(window->ok());

        auto& sky = engine.world().create("sky");
        sky.add<eng::SpriteRenderer>(eng::Sprite{"sky", {15, 10}}, -10);
        auto& box = engine.world().create("box");
        box.setLocalPosition({2, 1, 0});
        box.add<eng::SpriteRenderer>(eng::Sprite{"halves", {3, 2}}, 1);
        auto& label = engine.world().create("label");
        label.setLocalPosition({0, -3, 0});
        label.add<eng::UIText>("Hello", 0.8f);
    }
    void TearDown() override {
        window.reset();
        platform::Log::capture(false);
    }

    // The output after a frame drawn whole (the renderer's warm-up draws a few pixels into the output
    // after its first present, which the next frame drawn covers).
    std::vector<Uint32> pixels() {
        window->scene().forceRedraw();
        frames(1);
        SDL_Renderer* r = window->scene().renderer();
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        std::vector<Uint32> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) px.clear();
        return px;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->setNextFrameTime(1.0 / 60.0);
            ASSERT_TRUE(window->frame(engine));
        }
    }
    // Whether a line logged since the test began holds `part`.
    bool logged(const std::string& part) {
        for (std::string& line : platform::Log::take()) lines.push_back(std::move(line));
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

TEST_F(RendererRemade, WhileTheGraphicsAreLostNothingIsDrawnOrMadeAndAfterwardsTheSceneShowsAsBefore) {
    frames(3);
    const std::vector<Uint32> before = pixels();
    ASSERT_FALSE(before.empty());
    const std::uint64_t presented = window->stats().presented;
    const std::size_t made = window->scene().art().stats().rasterisations;
    ASSERT_GT(made, 0u);

    // Lost: the game goes on, nothing is presented, and no picture is made (a texture made now would fail
    // and the picture would count as broken for good). A new picture appears meanwhile.
    window->graphicsLost();
    auto& late = engine.world().create("late");
    late.setLocalPosition({-4, 2, 0});
    late.add<eng::SpriteRenderer>(eng::Sprite{"halves", {2, 2}}, 2);
    const double time = engine.time();
    frames(5);
    EXPECT_GT(engine.time(), time);
    EXPECT_EQ(window->stats().presented, presented);
    EXPECT_EQ(window->scene().art().stats().rasterisations, made);

    engine.world().destroy(late);
    ASSERT_TRUE(window->remakeRenderer());
    EXPECT_FALSE(window->graphicsAreLost());
    EXPECT_TRUE(logged("renderer made again"));
    frames(3);
    EXPECT_GT(window->stats().presented, presented);
    EXPECT_GT(window->scene().art().stats().rasterisations, made) << "the pictures were made again";
    const std::vector<Uint32> after = pixels();
    ASSERT_EQ(after.size(), before.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < after.size(); ++i) differing += after[i] != before[i];
    EXPECT_EQ(differing, 0u) << "pixels that differ from the frame before the loss";
    EXPECT_FALSE(logged("art broken"));
    EXPECT_FALSE(logged("missing"));
}

TEST_F(RendererRemade, AfterADeviceResetEveryTextureIsMadeAgainOnTheSameRenderer) {
    frames(3);
    const std::vector<Uint32> before = pixels();
    const std::size_t made = window->scene().art().stats().rasterisations;
    SDL_Renderer* renderer = window->scene().renderer();

    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    ASSERT_EQ(SDL_PushEvent(&reset), 1);
    frames(1);
    EXPECT_EQ(window->scene().renderer(), renderer);
    EXPECT_GT(window->scene().art().stats().rasterisations, made) << "the pictures were made again";
    frames(2);
    EXPECT_EQ(pixels(), before);
    EXPECT_FALSE(logged("art broken"));
}

}  // namespace
