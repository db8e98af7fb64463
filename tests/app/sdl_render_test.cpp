// Offscreen drawing of fixed scenes, checked at known pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/backend/sdl/offscreen.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "platform/device/log.hpp"
#include "tests/app/sdl_test_support.hpp"

namespace {

using eng::sdl::kLetterboxColor;
using eng::sdl::kViewClearColor;
using sdltest::near;
using sdltest::Rgb;

const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kWhite{255, 255, 255};
// The two background colours are taken from the renderer's own constants, so changing them there
// does not break these tests. kClear is the empty part of the view, kBars is the area outside it.
const Rgb kClear{kViewClearColor.r, kViewClearColor.g, kViewClearColor.b};
const Rgb kBars{kLetterboxColor.r, kLetterboxColor.g, kLetterboxColor.b};

// Shared base of all the tests here. A test creates objects in engine.world(), calls render() and
// then reads single pixels back, either through at() in world units or through off->pixel() in
// output pixels. The members are destroyed in reverse order, so the offscreen output goes before
// the engine and the picture directory.
struct RenderFixture : ::testing::Test {
    sdltest::ArtDir art;
    eng::Engine engine;
    std::unique_ptr<eng::sdl::Offscreen> off;

    // The dummy drivers are chosen before open() creates the first output. Sprites name these
    // pictures without the extension, so "red" stands for red.svg.
    void SetUp() override {
        sdltest::useDummyDrivers();
        art.write("red.svg", sdltest::solidSvg("#ff0000"));
        art.write("white.svg", sdltest::solidSvg("#ffffff"));
        art.write("blue.svg", sdltest::solidSvg("#0000ff"));
        art.write("halves.svg", sdltest::halvesSvg("#ff0000", "#0000ff"));
        open(1200, 800);
    }
    // SetUp() opens 1200 x 800; a test calls this again to replace that output with one of another
    // size. The camera is given the same size because at() converts through it, and the two must
    // agree for the pixel it reads to be the one that was drawn.
    void open(int w, int h) {
        off = std::make_unique<eng::sdl::Offscreen>(w, h, art.art());
        ASSERT_TRUE(off->ok());
        engine.camera().screenSize = {static_cast<float>(w), static_cast<float>(h)};
    }
    // Creates an object with one sprite renderer at the given place. The size is in world units,
    // and z only matters for deciding which of two sprites lies on top.
    eng::GameObject& sprite(const char* name, const char* image, eng::Vec2 at, eng::Vec2 size, int order = 0,
                            float z = 0.0f) {
        auto& o = engine.world().create(name);
        o.setLocalPosition({at.x, at.y, z});
        o.add<eng::SpriteRenderer>(eng::Sprite{image, size}, order);
        return o;
    }
    // Reads the pixel that contains a world point. At 1200 x 800 one unit is 80 pixels and y
    // points up, so (3, 1) becomes (600 + 240, 400 - 80) = (840, 320). Tests that open another
    // size read off->pixel() directly instead.
    SDL_Color at(eng::Vec2 world) {
        eng::Vec2 p = engine.camera().worldToScreen(world);
        return off->pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
    }
    // Draws the current state without advancing time; tests of tweens and particles call
    // engine.step() first.
    void render() { off->render(engine); }
};

TEST_F(RenderFixture, SpriteColourFillsItsRectangleAndNothingElse) {
    // A 2 x 2 sprite centred on (3, 1) covers x 2 to 4 and y 0 to 2, and the points below lie 0.1
    // inside or 0.2 outside those edges.
    sprite("box", "red", {3, 1}, {2, 2});
    render();
    EXPECT_TRUE(near(at({3, 1}), kRed));
    EXPECT_TRUE(near(at({2.1f, 1.9f}), kRed));  // just inside the top-left corner
    EXPECT_TRUE(near(at({3.9f, 0.1f}), kRed));  // just inside the bottom-right corner
    EXPECT_TRUE(near(at({1.8f, 1}), kClear));   // left of it
    EXPECT_TRUE(near(at({3, 2.2f}), kClear));   // above it
    // 1200 x 800 holds the 15 x 10 view exactly: world (3, 1) is pixel (840, 320).
    EXPECT_TRUE(near(off->pixel(840, 320), kRed));
}

struct LetterboxCase {
    int w, h;
    int barX, barY;    // a pixel in a bar
    int viewX, viewY;  // a pixel just inside the view
};

class Letterbox : public RenderFixture, public ::testing::WithParamInterface<LetterboxCase> {};

TEST_P(Letterbox, BarsSurroundTheViewOfTheCameraAspect) {
    const LetterboxCase& c = GetParam();
    // Replaces the 1200 x 800 output from SetUp(), which has exactly the shape of the view and so
    // shows no bars.
    open(c.w, c.h);
    render();
    EXPECT_TRUE(near(off->pixel(c.barX, c.barY), kBars));
    EXPECT_TRUE(near(off->pixel(c.viewX, c.viewY), kClear));
    // Mirrors the bar pixel through the centre of the output. For 1800 x 800, (298, 400) becomes
    // (1501, 399), just past the view's right edge at 1500.
    EXPECT_TRUE(near(off->pixel(c.w - 1 - c.barX, c.h - 1 - c.barY), kBars));  // the opposite bar
}

// The scale is the smaller of width / 15 and height / 10. For 1001 x 600 that is 60 pixels per
// unit, so the view is 900 wide and 50.5 pixels remain on each side. The sampled columns 49 and 52
// hold whichever way the half pixel is rounded.
INSTANTIATE_TEST_SUITE_P(Sizes, Letterbox,
                         ::testing::Values(
                             // Wide: view 1200 x 800 in the middle of 1800, bars of 300 left and right.
                             LetterboxCase{1800, 800, 298, 400, 302, 400},
                             // Tall: view 600 x 400 in the middle of 1000, bars of 300 top and bottom.
                             LetterboxCase{600, 1000, 300, 298, 300, 302},
                             // Slightly wide, odd size.
                             LetterboxCase{1001, 600, 49, 10, 52, 10}));

TEST_F(RenderFixture, WideWindowViewMapsWorldIntoTheMiddle) {
    open(1800, 800);
    // Covers x -7.5 to -7, which at 80 pixels per unit is columns 300 to 340 of the output.
    sprite("left edge", "red", {-7.25f, 0}, {0.5f, 0.5f});
    render();
    // The view starts at x = 300: the sprite at the view's left edge is drawn right of the bar.
    EXPECT_TRUE(near(off->pixel(310, 400), kRed));
    EXPECT_TRUE(near(off->pixel(290, 400), kBars));
}

TEST_F(RenderFixture, SpritesDoNotSpillIntoTheBars) {
    open(1800, 800);
    // 30 units are 2400 pixels, more than the whole 1800 pixel window, so without clipping to the
    // view both bars would be painted red.
    sprite("wide", "red", {0, 0}, {30, 2});
    render();
    EXPECT_TRUE(near(off->pixel(900, 400), kRed));
    EXPECT_TRUE(near(off->pixel(100, 400), kBars));
    EXPECT_TRUE(near(off->pixel(1700, 400), kBars));
}

TEST_F(RenderFixture, FadedSpriteBlendsWithWhatIsBelow) {
    sprite("under", "white", {0, 0}, {4, 4}, 0);
    auto& top = sprite("over", "red", {0, 0}, {2, 2}, 1);
    // Half red over white keeps red at 255 and halves the other channels to about 128; the
    // tolerance of 4 leaves room for rounding.
    top.get<eng::SpriteRenderer>()->color.a = 0.5f;
    render();
    EXPECT_TRUE(near(at({0, 0}), {255, 128, 128}, 4));
    // Inside the 4 x 4 sprite, which reaches 2 units, but outside the 2 x 2 one, which reaches
    // only 1.
    EXPECT_TRUE(near(at({1.5f, 1.5f}), kWhite));
}

TEST_F(RenderFixture, ColourTintsThePicture) {
    auto& o = sprite("tinted", "white", {0, 0}, {2, 2});
    // The tint multiplies the picture's colour, so a white picture comes out in exactly the tint.
    o.get<eng::SpriteRenderer>()->color = {0.0f, 0.0f, 1.0f, 1.0f};
    render();
    EXPECT_TRUE(near(at({0, 0}), kBlue));
}

TEST_F(RenderFixture, FadeTweenOnParentFadesChildSpritesToo) {
    auto& parent = sprite("parent", "red", {-3, 0}, {1, 1});
    auto& child = engine.world().create("child", &parent);
    // Relative to the parent at x = -3, so the child is drawn at the world origin, clear of the
    // parent's own square.
    child.setLocalPosition({3, 0, 0});
    child.add<eng::SpriteRenderer>(eng::Sprite{"red", {1, 1}});
    eng::Tween::Fade(parent).alpha(0.0f).time(0.5f);
    // One second in all, twice the length of the tween, so the fade has certainly ended before
    // drawing.
    for (int i = 0; i < 60; ++i) engine.step(1.0 / 60.0);
    render();
    EXPECT_TRUE(near(at({-3, 0}), kClear));
    EXPECT_TRUE(near(at({0, 0}), kClear));
}

// Two overlapping sprites and the one expected in front. Sorting order is compared first, then z,
// and creation order settles what is still equal.
struct OrderCase {
    const char* what;
    int orderA;
    float zA;
    int orderB;
    float zB;
    const char* expectOnTop;  // "A" (created first) or "B"
};

class DrawOrder : public RenderFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawOrder, TopmostSpriteShowsWhereTheyOverlap) {
    const OrderCase& c = GetParam();
    sprite("A", "red", {0, 0}, {2, 2}, c.orderA, c.zA);
    // A covers x -1 to 1 and B covers -0.5 to 1.5, so the point sampled at x = 0.2 lies in both.
    sprite("B", "blue", {0.5f, 0}, {2, 2}, c.orderB, c.zB);
    render();
    EXPECT_TRUE(near(at({0.2f, 0}), std::string(c.expectOnTop) == "A" ? kRed : kBlue)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOrder,
    ::testing::Values(OrderCase{"higher sorting order wins though created first", 5, 0, 1, 0, "A"},
                      OrderCase{"higher sorting order wins though farther", 1, 0, 2, 9, "B"},
                      OrderCase{"equal order: nearer (smaller z) wins", 0, -1, 0, 0, "A"},
                      OrderCase{"equal order: farther one is below", 0, 3, 0, 1, "B"},
                      OrderCase{"equal order and z: later created wins", 0, 0, 0, 0, "B"}));

TEST_F(RenderFixture, HiddenSpritesAndInactiveObjectsAreNotDrawn) {
    auto& hidden = sprite("hidden", "red", {-3, 0}, {1, 1});
    // Only the renderer is switched off here; the object itself stays active.
    hidden.get<eng::SpriteRenderer>()->setEnabled(false);
    auto& parent = engine.world().create("off");
    auto& child = sprite("child", "red", {3, 0}, {1, 1});
    child.setParent(&parent);
    // The child is not touched: its renderer stays enabled, and it must vanish only because its
    // parent is inactive.
    parent.SetActive(false);
    render();
    EXPECT_TRUE(near(at({-3, 0}), kClear));
    EXPECT_TRUE(near(at({3, 0}), kClear));
}

TEST_F(RenderFixture, RotationTurnsTheRectangleCounterClockwise) {
    // A 4 x 1 bar of halves turned by 90 degrees stands upright, its left (red) end at the bottom.
    auto& bar = sprite("bar", "halves", {0, 0}, {4, 1});
    // A quarter turn takes (x, y) to (-y, x), so the red point (-1.5, 0) lands on (0, -1.5). The
    // point (1.5, 0), covered before the turn, is left empty because the bar is now only 0.5 wide
    // on each side.
    bar.setLocalEulerAngles({0, 0, 90});
    render();
    EXPECT_TRUE(near(at({0, -1.5f}), kRed));
    EXPECT_TRUE(near(at({0, 1.5f}), kBlue));
    EXPECT_TRUE(near(at({1.5f, 0}), kClear));
}

struct MirrorCase {
    const char* what;
    eng::Vec3 scale;
    float yAngle;
    bool flipX;
    bool mirrored;
    float halfWidth;  // drawn half width in world units (picture 2 x 2)
};

class Mirroring : public RenderFixture, public ::testing::WithParamInterface<MirrorCase> {};

// Negative x scale, flipX and a half turn about y each swap left and right, so two of them
// together cancel out.
TEST_P(Mirroring, ScaleFlipAndTurnAboutYShapeThePicture) {
    const MirrorCase& c = GetParam();
    auto& o = sprite("card", "halves", {0, 0}, {2, 2});
    o.setLocalScale(c.scale);
    o.setLocalEulerAngles({0, c.yAngle, 0});
    o.get<eng::SpriteRenderer>()->flipX = c.flipX;
    render();
    // Scales with the drawn width so that the samples stay inside narrow cards too: 0.35 for the
    // card turned by 60 degrees, 1.4 for the one scaled by 2.
    float inside = c.halfWidth * 0.7f;
    Rgb left = c.mirrored ? kBlue : kRed;
    Rgb right = c.mirrored ? kRed : kBlue;
    EXPECT_TRUE(near(at({-inside, 0}), left)) << c.what;
    EXPECT_TRUE(near(at({inside, 0}), right)) << c.what;
    EXPECT_TRUE(near(at({c.halfWidth + 0.15f, 0}), kClear)) << c.what;
}

// The half width is the x scale times the cosine of the turn about y, without its sign: cos 60 =
// 0.5 gives 0.5. At 180 degrees the cosine is -1, so the width stays 1 and the picture is
// mirrored.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mirroring,
    ::testing::Values(MirrorCase{"as drawn", {1, 1, 1}, 0, false, false, 1.0f},
                      MirrorCase{"negative x scale", {-1, 1, 1}, 0, false, true, 1.0f},
                      MirrorCase{"flipX", {1, 1, 1}, 0, true, true, 1.0f},
                      MirrorCase{"negative x scale and flipX", {-1, 1, 1}, 0, true, false, 1.0f},
                      MirrorCase{"scale 2 across", {2, 1, 1}, 0, false, false, 2.0f},
                      MirrorCase{"turned 60 about y: half as wide", {1, 1, 1}, 60, false, false, 0.5f},
                      MirrorCase{"turned 180 about y: its back", {1, 1, 1}, 180, false, true, 1.0f}));

TEST_F(RenderFixture, NegativeYScaleTurnsThePictureUpsideDown) {
    // The halves picture is split left and right and would look the same upside down, so this one
    // is split into red above and blue below. SVG y runs downwards, which puts the rectangle at y
    // = 0 on top.
    art.write(
        "topbottom.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
        "<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" fill=\"#ff0000\"/>"
        "<rect x=\"0\" y=\"50\" width=\"100\" height=\"50\" fill=\"#0000ff\"/></svg>");
    auto& o = sprite("upside", "topbottom", {0, 0}, {2, 2});
    o.setLocalScale({1, -1, 1});
    render();
    EXPECT_TRUE(near(at({0, 0.6f}), kBlue));
    EXPECT_TRUE(near(at({0, -0.6f}), kRed));
}

TEST_F(RenderFixture, ChildIsDrawnWithItsParentsTransform) {
    auto& parent = engine.world().create("parent");
    parent.setLocalPosition({2, 0, 0});
    parent.setLocalEulerAngles({0, 0, 90});
    parent.setLocalScale({2, 2, 1});
    auto& child = engine.world().create("child", &parent);
    child.setLocalPosition({1, 0, 0});  // world: (2, 0) + turned 90 of (2, 0) = (2, 2)
    child.add<eng::SpriteRenderer>(eng::Sprite{"red", {1, 1}});
    render();
    EXPECT_TRUE(near(at({2, 2}), kRed));
    EXPECT_TRUE(near(at({2.8f, 2.8f}), kRed));  // size 1 x scale 2: reaches 1 unit from the centre
    EXPECT_TRUE(near(at({3.2f, 2}), kClear));
}

TEST_F(RenderFixture, ParticlesAreDrawnWhereTheyAreWithTheirLerpedColour) {
    auto& emitter = engine.world().create("emitter");
    emitter.setLocalPosition({-2, 1, 0});
    eng::ParticleDef def;
    def.sprite = {"white", {1, 1}};
    // No steady emission and a burst of one give a single particle, and zero speed keeps it on the
    // emitter.
    def.rate = 0;
    def.burst = 1;
    def.speed = 0;
    def.lifetime = 10;
    def.startSize = 2;
    def.endSize = 2;
    // Start and end values are equal, so the particle's age has no influence on what is drawn.
    def.startColor = {1, 0, 0, 1};
    def.endColor = {1, 0, 0, 1};
    auto& ps = emitter.add<eng::ParticleSystem>(def);
    ps.Play();
    engine.step(1.0 / 60.0);
    ASSERT_EQ(ps.particles().size(), 1u);
    render();
    EXPECT_TRUE(near(at({-2, 1}), kRed));
    EXPECT_TRUE(near(at({-2.8f, 1.8f}), kRed));  // start size 2: a 2 x 2 square
    EXPECT_TRUE(near(at({-3.2f, 1}), kClear));
}

TEST_F(RenderFixture, ParticleColourAndSizeFollowItsAge) {
    auto& emitter = engine.world().create("emitter");
    eng::ParticleDef def;
    def.sprite = {"white", {1, 1}};
    def.rate = 0;
    def.burst = 1;
    def.speed = 0;
    def.lifetime = 2;  // the particle's life is 0.75 .. 1.25 of this
    def.startSize = 4;
    def.endSize = 0;
    def.startColor = {1, 0, 0, 1};
    def.endColor = {0, 0, 1, 1};
    auto& ps = emitter.add<eng::ParticleSystem>(def);
    ps.Play();
    // A tiny step brings the particle into being, so that its randomly chosen life can be read
    // before most of it has passed.
    engine.step(1e-4);
    ASSERT_EQ(ps.particles().size(), 1u);
    float life = ps.particles()[0].life;
    // Step to exactly half its life: colour half way, size 2.
    engine.step(life * 0.5 - 1e-4);
    render();
    // Half way from red to blue is (128, 0, 128), and half way from size 4 to 0 is 2. The square
    // therefore reaches 1 unit from the centre, between the samples at 0.8 and 1.2.
    EXPECT_TRUE(near(at({0, 0}), {128, 0, 128}, 5));
    EXPECT_TRUE(near(at({0.8f, 0}), {128, 0, 128}, 5));
    EXPECT_TRUE(near(at({1.2f, 0}), kClear));
}

TEST_F(RenderFixture, UiIsDrawnAboveEverySprite) {
    sprite("sprite", "red", {0, 0}, {2, 2}, 1000);
    auto& ui = engine.world().create("ui");
    // Its order of -5 is far below the sprite's 1000, which shows that the two orders are not
    // compared with each other. The image reaches 0.5 units, so the sprite is still visible at x =
    // 0.8.
    ui.add<eng::UIImage>(eng::Sprite{"blue", {1, 1}}, -5);
    render();
    EXPECT_TRUE(near(at({0, 0}), kBlue));
    EXPECT_TRUE(near(at({0.8f, 0}), kRed));
}

TEST_F(RenderFixture, UiElementsFollowTheirOwnSortingOrder) {
    auto& a = engine.world().create("a");
    // Created first but with the higher order, so creation order alone would put the blue image on
    // top.
    a.add<eng::UIImage>(eng::Sprite{"red", {2, 2}}, 3);
    auto& b = engine.world().create("b");
    b.add<eng::UIImage>(eng::Sprite{"blue", {2, 2}}, 2);
    render();
    EXPECT_TRUE(near(at({0, 0}), kRed));
}

TEST_F(RenderFixture, FilledImageShowsOnlyItsFilledPartFromTheLeft) {
    auto& bar = engine.world().create("bar");
    auto& img = bar.add<eng::UIImage>(eng::Sprite{"white", {4, 1}});
    img.filled = true;
    img.setFillAmount(0.25f);
    img.color = {0, 0, 1, 1};
    render();
    EXPECT_TRUE(near(at({-1.6f, 0}), kBlue));   // inside the first quarter (x -2 .. -1)
    EXPECT_TRUE(near(at({-0.8f, 0}), kClear));  // past it
    img.setFillAmount(1.0f);
    render();
    EXPECT_TRUE(near(at({1.8f, 0}), kBlue));
    img.filled = false;
    img.setFillAmount(0.0f);  // not filled: drawn whole whatever the amount
    render();
    EXPECT_TRUE(near(at({1.8f, 0}), kBlue));
}

TEST_F(RenderFixture, TextIsDrawnInItsColourAroundItsPosition) {
    if (!off->scene().text().hasFont()) GTEST_SKIP() << "no font on this machine";
    auto& label = engine.world().create("label");
    label.setLocalPosition({-3, 2, 0});
    auto& t = label.add<eng::UIText>("HHHH", 1.0f);
    t.color = {0, 0, 1, 1};
    render();
    // Some letter pixels are blue within a unit of the centre; nothing is drawn far from it.
    int blue = 0;
    // Samples every 0.05 units, which is 4 pixels. The exact letter shapes depend on the font
    // found, so the test only asks for more than 20 hits, with a wide colour tolerance for soft
    // edges.
    for (float x = -1.2f; x <= 1.2f; x += 0.05f)
        for (float y = -0.4f; y <= 0.4f; y += 0.05f)
            if (near(at({-3 + x, 2 + y}), kBlue, 40)) ++blue;
    EXPECT_GT(blue, 20);
    EXPECT_TRUE(near(at({-3, 3.2f}), kClear));
    EXPECT_TRUE(near(at({-5.5f, 2}), kClear));
    // Left-aligned text starts at the position.
    t.align = eng::UIText::Align::Left;
    render();
    EXPECT_TRUE(near(at({-3.3f, 2}), kClear));
}

TEST_F(RenderFixture, OverlayDrawersRunAfterTheSceneOverTheWholeOutput) {
    // Fills the whole 15 x 10 view with red, so a blue pixel can only come from the overlay.
    sprite("box", "red", {0, 0}, {15, 10});
    int calls = 0;
    // The drawer is kept by the scene and runs inside render(). It captures the local counter by
    // reference, so it must not run after this test body ends.
    off->scene().addOverlay([&](const eng::sdl::OverlayContext& ctx) {
        ++calls;
        EXPECT_EQ(ctx.viewport.w, 1200);
        // 1200 pixels over 15 units.
        EXPECT_FLOAT_EQ(ctx.pixelsPerUnit, 80.0f);
        SDL_SetRenderDrawColor(ctx.renderer, 0, 0, 255, 255);
        // In output pixels from the top left corner: row 20 falls inside the strip and row 400
        // below it.
        SDL_Rect strip{0, 0, 1200, 50};
        SDL_RenderFillRect(ctx.renderer, &strip);
    });
    render();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(near(off->pixel(600, 20), kBlue));
    EXPECT_TRUE(near(off->pixel(600, 400), kRed));
}

}  // namespace
