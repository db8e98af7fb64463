// Screenshots from the command line, the shared game set-up, and the debug overlay.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/game_setup.hpp"
#include "app/run.hpp"
#include "engine/backend/sdl/debug_overlay.hpp"
#include "engine/backend/sdl/offscreen.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "platform/device/log.hpp"
#include "tests/app/sdl_test_support.hpp"

namespace {

using sdltest::near;

// Each screenshot test runs app::runScreenshot with options from the fixture and judges it by the
// return code and the PNG left at `out`. The set-up test builds two app::GameSetup objects on
// memory stores and compares their scene names and first random draws. The overlay tests fill a
// small world, then either ask it for names at a world point or render it offscreen and read
// single pixels back.
struct ScreenshotFixture : ::testing::Test {
    sdltest::ArtDir art;
    std::unique_ptr<sdltest::ScopedEnv> assets;
    // The process id keeps test processes running side by side off each other's picture. Tests
    // within one process share the name, so each must remove the file when it ends.
    std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("dm_shot_" + std::to_string(::getpid()) + ".png");
    void SetUp() override {
        sdltest::useDummyDrivers();
        platform::Log::capture(true);  // the art folder is empty: placeholders and their log lines
        // Declared after `art`, so it is destroyed first: the variable gets its old value back
        // before the folder it points to is deleted.
        assets = std::make_unique<sdltest::ScopedEnv>("DRESSMAKER_ASSETS", art.root());
        art.write("unused.svg", sdltest::solidSvg("#ff00ff"));  // an art folder holds at least one SVG
    }
    void TearDown() override {
        // Removing a file that does not exist is no error, so a test that writes no picture also
        // ends well here.
        std::filesystem::remove(out);
        platform::Log::capture(false);
    }
    app::Options options(double at, int w = 1200, int h = 800) {
        app::Options o;
        o.screenshot = out.string();
        o.scene = "TestScene";
        o.at = at;
        o.width = w;
        o.height = h;
        return o;
    }
    std::string bytes() {
        std::ifstream in(out, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(ScreenshotFixture, WritesAPngOfTheAskedSizeWithoutADisplay) {
    ASSERT_EQ(app::runScreenshot(options(0.5, 1800, 800)), 0);
    SDL_Surface* png = IMG_Load(out.string().c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 1800);
    EXPECT_EQ(png->h, 800);
    // The left bar of the wide picture.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgb, nullptr);
    // Rows are stepped by `pitch`, in bytes, because a surface may pad its rows; RGBA32 then takes
    // 4 bytes a pixel, in the order r, g, b, a. A 1200 x 800 view centred in 1800 leaves 300
    // pixels on each side, so x = 100 is well inside the left bar.
    const Uint8* p = static_cast<const Uint8*>(rgb->pixels) + 400 * rgb->pitch + 100 * 4;
    EXPECT_TRUE(near({p[0], p[1], p[2], 255}, sdltest::rgb(eng::sdl::kLetterboxColor)));
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(png);
}

TEST_F(ScreenshotFixture, TheSceneIsSteppedToTheAskedTime) {
    ASSERT_EQ(app::runScreenshot(options(0.0)), 0);
    // Read before the next run, which writes over the same file.
    std::string at0 = bytes();
    ASSERT_EQ(app::runScreenshot(options(0.0)), 0);
    EXPECT_EQ(bytes(), at0) << "the same time gives the same picture";
    ASSERT_EQ(app::runScreenshot(options(1.0)), 0);
    EXPECT_NE(bytes(), at0) << "the test scene moves in a second";
}

TEST_F(ScreenshotFixture, AnUnknownSceneWritesNothing) {
    app::Options o = options(0.0);
    o.scene = "NoSuchScene";
    EXPECT_EQ(app::runScreenshot(o), 2);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(GameSetup, PicksTheAskedSceneOrTheFirstAndSeedsTheDraws) {
    app::Options o;
    app::GameSetup plain(o, app::GameSetup::Store::Memory);
    ASSERT_TRUE(plain.ok());
    EXPECT_TRUE(plain.engine().settings().file().empty()) << "a memory store never touches the player's file";
    EXPECT_FALSE(plain.firstScene().empty());
    // This must be the engine's first draw, as it is compared with the first draw of the second
    // engine; a draw added before either one would shift its sequence.
    int first = plain.engine().random().Range(0, 1000000);
    o.scene = "TestScene";
    o.seed = 1;
    o.seedGiven = true;
    app::GameSetup seeded(o, app::GameSetup::Store::Memory);
    EXPECT_EQ(seeded.firstScene(), "TestScene");
    EXPECT_EQ(seeded.engine().random().Range(0, 1000000), first) << "no seed means seed 1";
    // Until here the scene was only named; start() is what makes it the active one.
    seeded.start();
    EXPECT_EQ(seeded.engine().activeScene(), "TestScene");
}

// ---------------------------------------------------------------- debug overlay

struct OverlayFixture : ::testing::Test {
    eng::Engine engine;
    void SetUp() override {
        auto& w = engine.world();
        auto& bg = w.create("bg");
        // As large as the whole view, so it lies under every point the tests ask about.
        bg.add<eng::SpriteRenderer>(eng::Sprite{"bg", {15, 10}}, -10);
        auto& shelf = w.create("shelf");
        auto& item = w.create("item", &shelf);
        item.add<eng::SpriteRenderer>(eng::Sprite{"thread#1", {1, 1}}, 2);
        item.add<eng::BoxCollider>(eng::Vec2{1, 1});
        auto& zone = w.create("zone");
        // A collider without a picture: it can be found and outlined, but draws nothing itself.
        zone.add<eng::BoxCollider>(eng::Vec2{4, 4}, true);
        auto& banner = w.create("banner");
        banner.add<eng::UIImage>(eng::Sprite{"panel", {2, 2}});
        auto& button = w.create("button");
        button.setLocalPosition({5, 0, 0});
        button.add<eng::UIButton>(eng::Vec2{1, 1}, eng::ButtonAction{});
    }
};

TEST_F(OverlayFixture, NamesUnderThePointerTopmostFirst) {
    // The point is inside all four: banner reaches 1 from the origin, item 0.5 and zone 2. The UI
    // comes first, then sprites from order 2 down to -10, then the bare collider. The item has
    // both a sprite and a collider but is named once, with its parent's path.
    EXPECT_EQ(eng::sdl::objectsUnder(engine.world(), {0.1f, 0.1f}),
              (std::vector<std::string>{"banner", "shelf/item", "bg", "zone"}));
    EXPECT_EQ(eng::sdl::objectsUnder(engine.world(), {5, 0}), (std::vector<std::string>{"button", "bg"}));
    engine.world().find("banner")->SetActive(false);
    EXPECT_EQ(eng::sdl::objectsUnder(engine.world(), {1.5f, 1.5f}), (std::vector<std::string>{"bg", "zone"}));
}

TEST_F(OverlayFixture, OutlinesCollidersByKind) {
    sdltest::useDummyDrivers();
    platform::Log::capture(true);
    sdltest::ArtDir art;
    eng::sdl::Offscreen off(1200, 800, art.art());
    ASSERT_TRUE(off.ok());
    eng::sdl::DebugOverlay overlay;
    overlay.visible = true;
    // The lambda holds references to `overlay`, `engine` and `off`, so all three must still exist
    // whenever the scene is rendered.
    off.scene().addOverlay([&](const eng::sdl::OverlayContext& ctx) {
        overlay.draw(ctx, engine, {}, off.scene().art().stats(), {0, 0});
    });
    // The banner's 2 x 2 area spans pixels 520 to 680 across and 320 to 480 down, which takes in
    // the item's edge read below.
    engine.world().find("banner")->SetActive(false);
    off.render(engine);
    // The trigger "zone" (4 x 4 at the origin): its left edge at x = -2 is pixel 440, in yellow.
    SDL_Color edge = off.pixel(440, 400);
    // A world unit is 80 pixels and the origin is pixel (600, 400): 600 - 2 * 80 = 440, and for
    // the item's top 400 - 0.5 * 80 = 360.
    EXPECT_TRUE(near(edge, {255, 210, 0}, 30)) << int(edge.r) << "," << int(edge.g) << "," << int(edge.b);
    // The solid "item" (1 x 1): its top edge at y = 0.5 is pixel 360, in green.
    EXPECT_TRUE(near(off.pixel(600, 360), {40, 220, 60}, 30));
    platform::Log::capture(false);
}

}  // namespace
