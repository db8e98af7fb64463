// Prepared frames: whether a frame looks like the last one shown, nearest sampling and blending per
// picture, overlays' signatures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/offscreen.hpp"
#include "engine/backend/sdl/scene_renderer.hpp"
#include "engine/media/sprite.hpp"
#include "platform/device/log.hpp"
#include "tests/app/sdl_test_support.hpp"

namespace {

using eng::sdl::DrawCommand;

DrawCommand command(SDL_Texture* t, SDL_FRect dst) {
    DrawCommand c;
    c.texture = t;
    c.dst = dst;
    return c;
}

struct SameCase {
    const char* what;
    void (*change)(DrawCommand&);
    bool same;
};

class SameFrame : public ::testing::TestWithParam<SameCase> {};

TEST_P(SameFrame, ComparesPicturesAndPlacesToHalfAPixel) {
    auto* t1 = reinterpret_cast<SDL_Texture*>(0x1000);
    std::vector<DrawCommand> before{command(t1, {10, 10, 100, 100}), command(t1, {300, 20, 1000, 1000})};
    std::vector<DrawCommand> after = before;
    GetParam().change(after[1]);
    EXPECT_EQ(eng::sdl::sameFrame(before, after), GetParam().same) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameFrame,
    ::testing::Values(SameCase{"nothing", [](DrawCommand&) {}, true},
                      SameCase{"moved 0.4 px", [](DrawCommand& c) { c.dst.x += 0.4f; }, true},
                      SameCase{"moved 0.6 px", [](DrawCommand& c) { c.dst.y -= 0.6f; }, false},
                      SameCase{"grown 0.7 px", [](DrawCommand& c) { c.dst.w += 0.7f; }, false},
                      // The corners of a 1000 px square are 707 px from its centre.
                      SameCase{"turned 0.03 degrees", [](DrawCommand& c) { c.angle += 0.03; }, true},
                      SameCase{"turned 0.1 degrees", [](DrawCommand& c) { c.angle += 0.1; }, false},
                      SameCase{"another picture",
                               [](DrawCommand& c) { c.texture = reinterpret_cast<SDL_Texture*>(0x2000); },
                               false},
                      SameCase{"faded by one step", [](DrawCommand& c) { c.color.a = 254; }, false},
                      SameCase{"tinted", [](DrawCommand& c) { c.color.g = 0; }, false},
                      SameCase{"mirrored", [](DrawCommand& c) { c.flip = SDL_FLIP_HORIZONTAL; }, false},
                      SameCase{"filled further",
                               [](DrawCommand& c) {
                                   c.wholeSource = false, c.src = {0, 0, 50, 100};
                               },
                               false},
                      SameCase{"blended", [](DrawCommand& c) { c.blend = false; }, false}));

TEST(SameFrameLists, DifferentLengthsDiffer) {
    std::vector<DrawCommand> one{command(nullptr, {0, 0, 1, 1})};
    EXPECT_FALSE(eng::sdl::sameFrame(one, {}));
    EXPECT_TRUE(eng::sdl::sameFrame({}, {}));
}

struct FrameFixture : ::testing::Test {
    sdltest::ArtDir art;
    eng::Engine engine;
    std::unique_ptr<eng::sdl::Offscreen> off;

    void SetUp() override {
        sdltest::useDummyDrivers();
        platform::Log::capture(true);
        art.write("red.svg", sdltest::solidSvg("#ff0000"));
        art.write(
            "ring.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><circle cx=\"50\" cy=\"50\" "
            "r=\"40\" fill=\"#00ff00\"/></svg>");
        off = std::make_unique<eng::sdl::Offscreen>(1200, 800, art.art());
        ASSERT_TRUE(off->ok());
    }
    void TearDown() override { platform::Log::capture(false); }
    eng::GameObject& sprite(const std::string& image, eng::Vec2 at, eng::Vec2 size) {
        auto& o = engine.world().create(image);
        o.setLocalPosition({at.x, at.y, 0});
        o.add<eng::SpriteRenderer>(eng::Sprite{image, size});
        return o;
    }
    eng::sdl::SceneRenderer& r() { return off->scene(); }
};

TEST_F(FrameFixture, AFrameChangesWhenSomethingMovesHalfAPixelSinceTheLastOneDrawn) {
    auto& o = sprite("red", {0, 0}, {2, 2});
    r().render(engine);
    r().prepare(engine);
    EXPECT_FALSE(r().changed()) << "nothing moved";
    // 80 pixels a unit: 0.003 units is a quarter of a pixel. Two such steps add up past half a pixel
    // against the frame last drawn, though each is small against the one before.
    o.setLocalPosition({0.003f, 0, 0});
    r().prepare(engine);
    EXPECT_FALSE(r().changed());
    o.setLocalPosition({0.008f, 0, 0});
    r().prepare(engine);
    EXPECT_TRUE(r().changed());
    r().draw();
    r().prepare(engine);
    EXPECT_FALSE(r().changed());
    r().forceRedraw();
    EXPECT_TRUE(r().changed());
    r().draw();
    o.SetActive(false);
    r().prepare(engine);
    EXPECT_TRUE(r().changed()) << "gone";
}

// The window draws a frame that only moved a little (a pulse, a drift) at a lower rate: what counts as
// only moving is a move within the given pixels of the frame last drawn, summed over the frames not drawn,
// and nothing else changed.
TEST_F(FrameFixture, OnlyMovingWithinAFewPixelsIsToldApartFromEveryOtherChange) {
    auto& o = sprite("red", {0, 0}, {2, 2});
    o.setLocalEulerAngles({0, 0, 10.0f});  // turned from the start: an unturned picture is sampled apart
    r().render(engine);
    // 80 pixels a unit: 0.015 units is 1.2 pixels, twice that 2.4 pixels from the frame last drawn.
    o.setLocalPosition({0.015f, 0, 0});
    r().prepare(engine);
    EXPECT_TRUE(r().changed());
    EXPECT_TRUE(r().onlyMovedWithin(2.0f));
    o.setLocalPosition({0.030f, 0, 0});
    r().prepare(engine);
    EXPECT_FALSE(r().onlyMovedWithin(2.0f)) << "the small moves add up against the frame last drawn";
    r().draw();
    o.setLocalPosition({0.030f, 0.01f, 0});
    o.setLocalEulerAngles({0, 0, 10.5f});
    r().prepare(engine);
    EXPECT_TRUE(r().onlyMovedWithin(2.0f)) << "a small move and a small turn";
    o.get<eng::SpriteRenderer>()->color.a = 0.5f;
    r().prepare(engine);
    EXPECT_FALSE(r().onlyMovedWithin(2.0f)) << "a fade is not a move";
    o.get<eng::SpriteRenderer>()->color.a = 1.0f;
    sprite("ring", {3, 0}, {1, 1});
    r().prepare(engine);
    EXPECT_FALSE(r().onlyMovedWithin(2.0f)) << "a picture came";
    r().draw();
    r().prepare(engine);
    r().forceRedraw();
    EXPECT_FALSE(r().onlyMovedWithin(2.0f)) << "a forced redraw is drawn at once";
}

TEST_F(FrameFixture, OverlaysCountAsChangedUnlessTheirSignatureStaysTheSame) {
    sprite("red", {0, 0}, {2, 2});
    std::uint64_t version = 1;
    int drawn = 0;
    int id = r().addOverlay([&](const eng::sdl::OverlayContext&) { ++drawn; }, [&] { return version; });
    r().render(engine);
    r().prepare(engine);
    EXPECT_FALSE(r().changed());
    version = 2;
    r().prepare(engine);
    EXPECT_TRUE(r().changed());
    r().draw();
    EXPECT_EQ(drawn, 2);
    int unsignedId = r().addOverlay([](const eng::sdl::OverlayContext&) {});
    r().render(engine);
    r().prepare(engine);
    EXPECT_TRUE(r().changed()) << "an overlay that cannot say what it draws";
    r().removeOverlay(unsignedId);
    r().render(engine);
    r().prepare(engine);
    EXPECT_FALSE(r().changed());
    // A drawer that removes itself while drawing.
    r().removeOverlay(id);
    int self = 0;
    self =
        r().addOverlay([&](const eng::sdl::OverlayContext&) { r().removeOverlay(self); }, [] { return 0; });
    r().render(engine);
    r().render(engine);
    SUCCEED();
}

TEST_F(FrameFixture, UnturnedPicturesAtTheirOwnSizeAreSampledNearestAndOpaqueOnesNotBlended) {
    // 100 x 100 pixels drawn (1.25 units at 80 px a unit) from a texture of rasterStep(100) = 102.
    auto& square = sprite("red", {-4, 0}, {1.25f, 1.25f});
    auto& ring = sprite("ring", {4, 0}, {1.25f, 1.25f});
    r().prepare(engine);
    ASSERT_EQ(r().commands().size(), 2u);
    EXPECT_TRUE(r().commands()[0].nearest);
    EXPECT_FALSE(r().commands()[0].blend) << "opaque, at full alpha";
    EXPECT_TRUE(r().commands()[1].blend) << "a circle has transparent corners";
    square.setLocalEulerAngles({0, 0, 10});
    square.get<eng::SpriteRenderer>()->color.a = 0.5f;
    ring.setLocalScale({1.5f, 1.5f, 1});
    r().prepare(engine);
    ASSERT_EQ(r().commands().size(), 2u);
    EXPECT_FALSE(r().commands()[0].nearest) << "turned";
    EXPECT_TRUE(r().commands()[0].blend) << "faded";
    EXPECT_FALSE(r().commands()[1].nearest) << "drawn 8% smaller than its ladder texture";
}

}  // namespace
