// The art pipeline: sprite names, palettes, rasterising sizes, the cache, placeholders for missing art.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>

#include "engine/backend/sdl/art.hpp"
#include "engine/backend/sdl/offscreen.hpp"
#include "engine/media/sprite.hpp"
#include "platform/device/log.hpp"
#include "tests/app/sdl_test_support.hpp"

namespace {

using eng::sdl::applyPalette;
using eng::sdl::parsePalette;
using eng::sdl::parseSpriteName;
using sdltest::near;
using sdltest::Rgb;

struct NameCase {
    const char* image;
    bool valid;
    const char* kind;
    int variant;
};

class SpriteNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SpriteNames, SplitIntoKindAndVariant) {
    const NameCase& c = GetParam();
    eng::sdl::SpriteName n = parseSpriteName(c.image);
    EXPECT_EQ(n.valid, c.valid) << c.image;
    if (c.valid) {
        EXPECT_EQ(n.kind, c.kind);
        EXPECT_EQ(n.variant, c.variant);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteNames,
    ::testing::Values(NameCase{"thread", true, "thread", 0}, NameCase{"thread#3", true, "thread", 3},
                      NameCase{"cloth_roll#12", true, "cloth_roll", 12},
                      NameCase{"note10", true, "note10", 0}, NameCase{"", false, "", 0},
                      NameCase{"#3", false, "", 0}, NameCase{"thread#", false, "", 0},
                      NameCase{"thread#0", false, "", 0}, NameCase{"thread#-2", false, "", 0},
                      NameCase{"thread#3b", false, "", 0}, NameCase{"Thread", false, "", 0},
                      NameCase{"../etc/passwd", false, "", 0}, NameCase{"art/thread", false, "", 0},
                      NameCase{"two words", false, "", 0}));

TEST(Palette, ReadsVariantLinesAndSkipsComments) {
    eng::sdl::Palette p = parsePalette(
        "# thread spool: main dark light\n"
        "# 1 red\n"
        "1: #e53935 #a31d1d #ff8a80\n"
        "\n"
        "12:   #fafafa none  #ffffff\r\n"
        "this line is wrong\n"
        "3 #000000\n"
        "4:\n");
    ASSERT_EQ(p.variants.size(), 2u);
    EXPECT_EQ(p.variants[1], (std::vector<std::string>{"#e53935", "#a31d1d", "#ff8a80"}));
    EXPECT_EQ(p.variants[12], (std::vector<std::string>{"#fafafa", "none", "#ffffff"}));
    EXPECT_EQ(p.badLines, (std::vector<int>{6, 7, 8}));
}

struct SubstCase {
    const char* what;
    const char* svg;
    const char* expected;
};

class PaletteSubstitution : public ::testing::TestWithParam<SubstCase> {};

TEST_P(PaletteSubstitution, ReplacesWholePlaceholderValuesOnly) {
    const SubstCase& c = GetParam();
    const std::vector<std::string> colours = {"#e53935", "none", "#ffffff"};
    EXPECT_EQ(applyPalette(c.svg, colours), c.expected) << c.what;
    // Into a kept buffer that held a longer text before, and a shorter one: the same text, nothing left.
    for (const std::string& before : {std::string(300, 'x'), std::string("y")}) {
        std::string buffer = before;
        applyPalette(c.svg, colours, buffer);
        EXPECT_EQ(buffer, c.expected) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteSubstitution,
    ::testing::Values(
        SubstCase{"fill and stroke", R"(<rect fill="#0000f1" stroke="#0000f3"/>)",
                  R"(<rect fill="#e53935" stroke="#ffffff"/>)"},
        SubstCase{"none hides a layer", R"(<circle fill="#0000f2"/>)", R"(<circle fill="none"/>)"},
        SubstCase{"single quotes", R"(<stop stop-color='#0000f1'/>)", R"(<stop stop-color='#e53935'/>)"},
        SubstCase{"every occurrence", R"(<a fill="#0000f1"/><b fill="#0000f1"/>)",
                  R"(<a fill="#e53935"/><b fill="#e53935"/>)"},
        SubstCase{"beyond the palette's colours stays", R"(<a fill="#0000f4"/>)", R"(<a fill="#0000f4"/>)"},
        SubstCase{"not a whole value", R"(<a fill="#0000f1aa"/><b d="#0000f1 x"/>)",
                  R"(<a fill="#0000f1aa"/><b d="#0000f1 x"/>)"},
        SubstCase{"placeholder 10 does not exist", R"(<a fill="#0000f10"/>)", R"(<a fill="#0000f10"/>)"},
        SubstCase{"upper case is not a placeholder", R"(<a fill="#0000F1"/>)", R"(<a fill="#0000F1"/>)"},
        SubstCase{"text outside attributes", "<!-- #0000f1 -->", "<!-- #0000f1 -->"},
        SubstCase{"at the very end", R"("#0000f1")", R"("#e53935")"},
        SubstCase{"side by side", R"("#0000f1""#0000f2"'#0000f3')", R"("#e53935""none"'#ffffff')"},
        SubstCase{"nothing to put in", "", ""}));

TEST(RasterStep, CoversEverySizeWithFewSteps) {
    std::set<int> steps;
    int previous = 0;
    for (float px = 0.0f; px <= 4096.0f; px += 0.25f) {
        int s = eng::sdl::rasterStep(px);
        ASSERT_GE(static_cast<float>(s), px);
        ASSERT_GE(s, previous) << "steps grow with the size";
        if (px >= 8.0f) {
            ASSERT_LE(static_cast<float>(s), px * 1.13f + 1.0f) << "at most ~12% above " << px;
        }
        previous = s;
        steps.insert(s);
    }
    // Six steps per doubling from 8 to 4096 pixels.
    EXPECT_LE(steps.size(), 6u * 9u + 2u);
    EXPECT_EQ(eng::sdl::rasterStep(-3.0f), 8);
    EXPECT_EQ(eng::sdl::rasterStep(NAN), 8);
}

// ---------------------------------------------------------------- drawing through the library

struct ArtFixture : ::testing::Test {
    sdltest::ArtDir art;
    eng::Engine engine;
    std::unique_ptr<eng::sdl::Offscreen> off;

    void SetUp() override {
        sdltest::useDummyDrivers();
        platform::Log::capture(true);
        // A swatch: left half placeholder 1, right half placeholder 2.
        art.write("swatch.svg", sdltest::halvesSvg("#0000f1", "#0000f2"));
        art.write("swatch.pal",
                  "# swatch: left right\n"
                  "1: #e53935 #00ff00\n"
                  "2: #ffff00 none\n");
        art.write("red.svg", sdltest::solidSvg("#ff0000"));
        off = std::make_unique<eng::sdl::Offscreen>(1200, 800, art.art());
        ASSERT_TRUE(off->ok());
    }
    void TearDown() override { platform::Log::capture(false); }
    eng::GameObject& sprite(const std::string& image, eng::Vec2 at, eng::Vec2 size = {2, 2}) {
        auto& o = engine.world().create(image);
        o.setLocalPosition({at.x, at.y, 0});
        o.add<eng::SpriteRenderer>(eng::Sprite{image, size});
        return o;
    }
    SDL_Color at(eng::Vec2 world) {
        eng::Vec2 p = engine.camera().worldToScreen(world);
        return off->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    std::vector<std::string> linesAbout(const std::string& name) {
        std::vector<std::string> out;
        for (auto& l : platform::Log::take())
            if (l.find(name) != std::string::npos) out.push_back(l);
        return out;
    }
};

TEST_F(ArtFixture, PaletteVariantsRecolourOneFile) {
    sprite("swatch#1", {-4, 0});
    sprite("swatch#2", {0, 0});
    sprite("swatch", {4, 0});
    off->render(engine);
    EXPECT_TRUE(near(at({-4.5f, 0}), {0xe5, 0x39, 0x35}));
    EXPECT_TRUE(near(at({-3.5f, 0}), {0, 255, 0}));
    EXPECT_TRUE(near(at({-0.5f, 0}), {255, 255, 0}));
    // "none" hides the right half: the view's clear colour shows through.
    EXPECT_TRUE(near(at({0.5f, 0}), {eng::sdl::kViewClearColor.r, eng::sdl::kViewClearColor.g,
                                     eng::sdl::kViewClearColor.b}));
    // The plain kind keeps its placeholder colours.
    EXPECT_TRUE(near(at({3.5f, 0}), {0, 0, 0xf1}));
    EXPECT_TRUE(near(at({4.5f, 0}), {0, 0, 0xf2}));
    EXPECT_TRUE(platform::Log::take().empty());
}

TEST_F(ArtFixture, SubstitutedTextIsWhatGetsRasterised) {
    const std::string& svg = off->scene().art().svgText("swatch#2");
    EXPECT_NE(svg.find("fill=\"#ffff00\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"none\""), std::string::npos);
    EXPECT_EQ(svg.find("#0000f"), std::string::npos);
}

struct MissingCase {
    const char* what;
    const char* image;
    const char* logged;  // text the one log line contains
};

class MissingArt : public ArtFixture, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingArt, DrawsAPlaceholderAndLogsOneLine) {
    const MissingCase& c = GetParam();
    art.write("broken.svg", "<svg this is not svg at all");
    art.write("empty.svg", "");
    sprite(c.image, {0, 0}, {4, 4});
    sprite(c.image, {5, 3}, {1, 1});  // the same name twice
    for (int frame = 0; frame < 3; ++frame) off->render(engine);
    // Placeholder: a dark outline, then magenta and white checks.
    Rgb outline{0x3b, 0x2a, 0x4a};
    EXPECT_TRUE(near(at({-1.95f, 0}), outline)) << c.what;
    std::set<std::tuple<int, int, int>> colours;
    for (float x = -1.5f; x <= 1.5f; x += 0.1f) {
        SDL_Color p = at({x, 0.3f});
        colours.insert({p.r, p.g, p.b});
    }
    EXPECT_TRUE(colours.count({255, 0, 255})) << c.what;
    EXPECT_TRUE(colours.count({255, 255, 255})) << c.what;
    std::vector<std::string> lines = linesAbout(c.image);
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    EXPECT_EQ(off->scene().art().stats().missing, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingArt,
    ::testing::Values(MissingCase{"no such file", "nosuchkind", "art missing: nosuchkind"},
                      MissingCase{"no such variant", "swatch#7", "no variant 7 in swatch.pal"},
                      MissingCase{"variant of a kind without palette", "red#2", "no variant 2"},
                      MissingCase{"not a sprite name", "Bad Name", "not a sprite name"},
                      MissingCase{"broken svg", "broken", "art broken: broken"},
                      MissingCase{"empty file", "empty", "art broken: empty"}));

TEST_F(ArtFixture, EachMissingNameHasItsOwnLineAndTheGameGoesOn) {
    sprite("ghost_a", {-3, 0});
    sprite("ghost_b", {3, 0});
    sprite("red", {0, 3});
    off->render(engine);
    off->render(engine);
    std::vector<std::string> lines = platform::Log::take();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("ghost_a") != std::string::npos; }),
              1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("ghost_b") != std::string::npos; }),
              1);
    EXPECT_TRUE(near(at({0, 3}), {255, 0, 0}));
}

TEST_F(ArtFixture, PaletteLinesThatMakeNoSenseAreReportedOnce) {
    art.write("odd.svg", sdltest::solidSvg("#0000f1"));
    art.write("odd.pal", "1: #ff0000\nnonsense\n");
    sprite("odd#1", {0, 0});
    sprite("odd#1", {3, 0});
    off->render(engine);
    off->render(engine);
    std::vector<std::string> lines = linesAbout("odd.pal");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("line 2"), std::string::npos);
    EXPECT_TRUE(near(at({0, 0}), {255, 0, 0}));
}

TEST_F(ArtFixture, CacheRasterisesOncePerStepAndStaysInItsBudget) {
    eng::sdl::ArtLibrary& lib = off->scene().art();
    auto& o = sprite("red", {0, 0}, {2, 2});
    for (int i = 0; i < 5; ++i) off->render(engine);
    EXPECT_EQ(lib.stats().rasterisations, 1u);
    // A size within the same step reuses the texture; a much larger one makes one more.
    o.setLocalScale({0.99f, 0.99f, 1});
    off->render(engine);
    EXPECT_EQ(lib.stats().rasterisations, 1u);
    o.setLocalScale({2, 2, 1});
    off->render(engine);
    EXPECT_EQ(lib.stats().rasterisations, 2u);
    EXPECT_EQ(lib.stats().textures, 2u);
    // A scale tween from tiny to big passes a bounded number of steps.
    for (int i = 1; i <= 200; ++i) {
        float s = 0.05f + 0.02f * static_cast<float>(i);
        o.setLocalScale({s, s, 1});
        off->render(engine);
    }
    EXPECT_LE(lib.stats().textures, 45u);
    // Over the byte budget the least recently drawn sizes go; the one drawn now stays.
    o.setLocalScale({1, 1, 1});
    off->render(engine);
    off->render(engine);
    lib.setByteBudget(600 * 600 * 4);
    EXPECT_LE(lib.stats().bytes, 600u * 600u * 4u);
    EXPECT_TRUE(near(at({0, 0}), {255, 0, 0}));
}

TEST_F(ArtFixture, ACardTurningAboutYKeepsOneTexture) {
    auto& card = sprite("red", {0, 0}, {3, 3});
    for (int deg = 0; deg < 360; deg += 7) {
        card.setLocalEulerAngles({0, static_cast<float>(deg), 0});
        off->render(engine);
    }
    EXPECT_EQ(off->scene().art().stats().rasterisations, 1u);
}

}  // namespace

namespace {

// The background worker (named for the thread-sanitizer run, which picks tests by "Thread").
struct ArtWorkerThread : ArtFixture {
    void SetUp() override {
        ArtFixture::SetUp();
        off->scene().art().setBackgroundRasterising(true);
    }
};

TEST_F(ArtWorkerThread, ANewSizeDrawsTheCachedOneUntilTheWorkerHasMadeIt) {
    eng::sdl::ArtLibrary& lib = off->scene().art();
    auto& o = sprite("red", {0, 0}, {2, 2});
    off->render(engine);
    EXPECT_EQ(lib.stats().rasterisations, 1u) << "shown for the first time: made at once";
    EXPECT_EQ(lib.pendingRasters(), 0u);
    o.setLocalScale({3, 3, 1});
    off->render(engine);
    // Drawn at its new size from the old texture: red out to the new edge, nothing missing.
    EXPECT_TRUE(near(at({0, 0}), {255, 0, 0}));
    EXPECT_TRUE(near(at({2.8f, 2.8f}), {255, 0, 0}));
    lib.finishPending();
    EXPECT_EQ(lib.pendingRasters(), 0u);
    EXPECT_EQ(lib.stats().textures, 2u);
    std::size_t made = lib.stats().rasterisations;
    off->render(engine);
    EXPECT_EQ(lib.stats().rasterisations, made) << "the new size is cached now";
    EXPECT_TRUE(near(at({2.8f, 2.8f}), {255, 0, 0}));
}

// A size asked for by a scene's last frames and finished once the next scene has started is not made
// into a texture unless the new scene draws it too: the trim would take it for the new scene's art and
// keep it a whole scene (a dialog opened just before Play, held through the loading screen).
TEST_F(ArtWorkerThread, ASizeOnlyTheSceneBeforeAskedForIsNotMadeOnceTheNextHasStarted) {
    struct Case {
        const char* what;
        bool drawnInTheNextScene;
        std::size_t textures;
    };
    const Case cases[] = {{"no longer drawn: let go of", false, 1u},
                          {"drawn in the next scene too: made", true, 2u}};
    for (const Case& c : cases) {
        eng::sdl::ArtLibrary& lib = off->scene().art();
        lib.releaseTextures();
        lib.sceneStarted();
        auto& o = sprite("red", {0, 0}, {2, 2});
        off->render(engine);
        o.setLocalScale({3, 3, 1});
        off->render(engine);
        ASSERT_GT(lib.pendingRasters(), 0u) << c.what;
        lib.sceneStarted();  // the next scene
        o.SetActive(c.drawnInTheNextScene);
        off->render(engine);
        lib.finishPending();
        EXPECT_EQ(lib.stats().textures, c.textures) << c.what;
        EXPECT_EQ(lib.pendingRasters(), 0u) << c.what;
        engine.world().destroy(o);
        engine.step(0.0);
    }
}

TEST_F(ArtWorkerThread, OnlyTheNewestSizeOfAPictureWaits) {
    eng::sdl::ArtLibrary& lib = off->scene().art();
    // One worker, and every finished picture made into a texture in the next frame: the bound below
    // then holds whatever the machine's speed (with two workers, or textures left to a later frame when
    // making them is slow, as under a sanitizer, more sizes are legitimately on their way).
    lib.setBackgroundRasterising(false);
    lib.setRasterThreads(1);
    lib.setBackgroundRasterising(true);
    lib.setFrameUploadBudget(0.0);
    auto& o = sprite("swatch#1", {0, 0}, {1, 1});
    off->render(engine);
    // A window being resized: a new size every frame, faster than the worker.
    for (int i = 1; i <= 40; ++i) {
        float s = 1.0f + 0.2f * static_cast<float>(i);
        o.setLocalScale({s, s, 1});
        off->render(engine);
        EXPECT_LE(lib.pendingRasters(), 3u) << "one finished, one running, one waiting at most";
    }
    lib.finishPending();
    std::size_t made = lib.stats().rasterisations;
    off->render(engine);
    EXPECT_EQ(lib.stats().rasterisations, made) << "the last size asked is there";
    EXPECT_EQ(lib.pendingRasters(), 0u);
    EXPECT_TRUE(near(at({-4.0f, 0}), {0xe5, 0x39, 0x35}));
    EXPECT_TRUE(near(at({4.0f, 0}), {0, 255, 0}));
}

TEST_F(ArtWorkerThread, GoingAwayWithWorkQueuedIsClean) {
    auto& a = sprite("red", {-3, 0}, {1, 1});
    auto& b = sprite("swatch#2", {3, 0}, {1, 1});
    off->render(engine);
    a.setLocalScale({5, 5, 1});
    b.setLocalScale({6, 6, 1});
    off->render(engine);
    off.reset();  // the library, its worker and its queue go with the renderer
    SUCCEED();
}

}  // namespace

namespace {

// ---------------------------------------------------------------- off the frame, prefetched, trimmed

TEST_F(ArtWorkerThread, APictureNeverSeenIsMadeOffTheFrameAndDrawnWhenReady) {
    eng::sdl::ArtLibrary& lib = off->scene().art();
    lib.setFirstSightInBackground(true);
    sprite("red", {0, 0}, {2, 2});
    off->render(engine);
    EXPECT_EQ(off->scene().missingArt(), 1u);
    EXPECT_TRUE(near(at({0, 0}),
                     {eng::sdl::kViewClearColor.r, eng::sdl::kViewClearColor.g, eng::sdl::kViewClearColor.b}))
        << "nothing drawn while it is made: no placeholder, no half picture";
    lib.finishPending();
    off->render(engine);
    EXPECT_EQ(off->scene().missingArt(), 0u);
    EXPECT_TRUE(near(at({0, 0}), {255, 0, 0}));
    EXPECT_EQ(lib.stats().rasterisations, 1u);
}

// Without threads (a browser build) the same queue is worked through at the start of each frame.
TEST_F(ArtFixture, WithoutThreadsTheQueueMovesEveryFrameOnTheMainThread) {
    eng::sdl::ArtLibrary& lib = off->scene().art();
    lib.setRasterThreads(0);
    lib.setBackgroundRasterising(true);
    lib.setFirstSightInBackground(true);
    lib.setFrameRasterBudget(1e-9);  // a tiny share of the frame: one picture a frame
    sprite("red", {-4, 0});
    sprite("swatch#1", {0, 0});
    sprite("swatch#2", {4, 0});
    off->render(engine);
    EXPECT_EQ(off->scene().missingArt(), 3u);
    EXPECT_EQ(lib.stats().rasterisations, 0u) << "asked in this frame, made in the next ones";
    std::vector<std::size_t> missing;
    for (int i = 0; i < 4; ++i) {
        off->render(engine);
        missing.push_back(off->scene().missingArt());
    }
    EXPECT_EQ(missing, (std::vector<std::size_t>{2, 1, 0, 0}));
    EXPECT_TRUE(near(at({-4, 0}), {255, 0, 0}));
    EXPECT_TRUE(near(at({-0.5f, 0}), {0xe5, 0x39, 0x35}));
}

// In a scene's first 30 frames only pictures with nothing to draw yet become textures: a picture never
// seen is made as soon as it is rasterised, while a new size of a picture already on screen waits (the
// size it has draws meanwhile) and comes in once those frames have passed.
TEST_F(ArtFixture, InASceneEntryOnlyPicturesWithNothingToDrawBecomeTextures) {
    eng::sdl::ArtLibrary& lib = off->scene().art();
    lib.setRasterThreads(0);
    lib.setBackgroundRasterising(true);
    lib.setFirstSightInBackground(true);
    lib.setFrameRasterBudget(1e-9);  // one picture rasterised a frame
    auto& red = sprite("red", {-4, 0});
    for (int i = 0; i < 3; ++i) off->render(engine);
    ASSERT_EQ(off->scene().missingArt(), 0u);
    ASSERT_EQ(lib.stats().textures, 1u);
    lib.sceneStarted();
    red.setLocalScale({1.5f, 1.5f, 1});
    sprite("swatch#1", {3, 0});
    std::vector<std::size_t> textures;
    std::vector<std::size_t> missing;
    for (int frame = 1; frame <= 34; ++frame) {
        off->render(engine);
        textures.push_back(lib.stats().textures);
        missing.push_back(off->scene().missingArt());
    }
    // Frame 1 asks for both; 2 rasterises the red's new size (it waits); 3 the swatch, drawn at once.
    EXPECT_EQ(missing[0], 1u);
    EXPECT_EQ(missing[1], 1u);
    for (std::size_t i = 2; i < missing.size(); ++i) EXPECT_EQ(missing[i], 0u) << "frame " << i + 1;
    for (std::size_t i = 2; i < 30; ++i) EXPECT_EQ(textures[i], 2u) << "frame " << i + 1;
    for (std::size_t i = 30; i < textures.size(); ++i) EXPECT_EQ(textures[i], 3u) << "frame " << i + 1;
    EXPECT_EQ(lib.pendingRasters(), 0u);
    EXPECT_TRUE(near(at({-4.0f, 1.4f}), {255, 0, 0})) << "drawn at its new size";
}

TEST_F(ArtFixture, APrefetchedPictureIsThereAtItsFirstDraw) {
    eng::sdl::ArtLibrary& lib = off->scene().art();
    // 2 x 2 world units at 80 pixels a unit (1200 x 800).
    lib.prefetch("red", 160.0f, 160.0f);
    EXPECT_EQ(lib.stats().rasterisations, 1u);
    lib.prefetch("red", 160.0f, 160.0f);
    EXPECT_EQ(lib.stats().rasterisations, 1u) << "cached: only marked as wanted";
    sprite("red", {0, 0}, {2, 2});
    off->render(engine);
    EXPECT_EQ(lib.stats().rasterisations, 1u);
    EXPECT_TRUE(near(at({0, 0}), {255, 0, 0}));
    lib.prefetch("no_such_art", 10.0f, 10.0f);  // missing art: nothing to make, one log line
    lib.prefetch("red", 0.0f, 10.0f);           // nothing to draw
    EXPECT_EQ(lib.stats().rasterisations, 1u);
}

TEST_F(ArtWorkerThread, APrefetchedSceneOpensWithAllItsArt) {
    eng::sdl::SceneRenderer& r = off->scene();
    r.art().setFirstSightInBackground(true);
    engine.registerScene("next", [](eng::Engine&) {
        auto& a = eng::Engine::current().world().create("a");
        a.add<eng::SpriteRenderer>(eng::Sprite{"red", {2, 2}});
        auto& b = eng::Engine::current().world().create("b");
        b.setLocalPosition({4, 0, 0});
        b.setLocalScale({1.5f, 1.5f, 1});
        b.add<eng::SpriteRenderer>(eng::Sprite{"swatch#1", {2, 2}});
        // Not shown at first (a dialog): its art is made too.
        auto& c = eng::Engine::current().world().create("c");
        c.add<eng::SpriteRenderer>(eng::Sprite{"swatch#2", {1, 1}});
        c.SetActive(false);
    });
    ASSERT_TRUE(r.prefetchScene(engine, "next"));
    EXPECT_TRUE(engine.world().objects().empty()) << "the open world is untouched";
    r.art().finishPending();
    EXPECT_EQ(r.art().stats().rasterisations, 3u);
    engine.loadSceneNow("next");
    off->render(engine);
    EXPECT_EQ(r.missingArt(), 0u);
    EXPECT_EQ(r.art().stats().rasterisations, 3u) << "every size was the one drawn";
    EXPECT_TRUE(near(at({0, 0}), {255, 0, 0}));
    EXPECT_TRUE(near(at({3.0f, 0}), {0xe5, 0x39, 0x35}));
    EXPECT_FALSE(r.prefetchScene(engine, "nowhere"));
}

// A script that gives its object another picture when it starts (as a stage shows the ordered cloth).
struct RepicturesAtStart : eng::Behaviour {
    void Start() override { gameObject().get<eng::SpriteRenderer>()->sprite.image = "swatch#2"; }
};

// A window's renderer holds a scene's first frame until its scripts have started: the picture the scene
// was built with and its script replaces never shows and is never made; the renderer's first scene is
// drawn at once. Without the hold (screenshots) the frame of the load draws the scene as built.
TEST_F(ArtFixture, ASceneIsDrawnOnceItsScriptsHaveStarted) {
    eng::sdl::SceneRenderer& r = off->scene();
    r.holdUnstartedScenes(true);
    engine.registerScene("first", [](eng::Engine& e) {
        e.world().create("red").add<eng::SpriteRenderer>(eng::Sprite{"red", {2, 2}});
    });
    engine.registerScene("next", [](eng::Engine& e) {
        auto& cloth = e.world().create("cloth");
        cloth.add<eng::SpriteRenderer>(eng::Sprite{"swatch#1", {2, 2}});
        cloth.add<RepicturesAtStart>();
    });
    const eng::Vec2 left{-0.5f, 0.0f};  // the swatch's left half
    engine.loadSceneNow("first");
    ASSERT_TRUE(engine.sceneAwaitsStart());
    off->render(engine);
    EXPECT_TRUE(near(at(left), {255, 0, 0})) << "the first scene is drawn at once";
    engine.step(1.0 / 60.0);
    off->render(engine);

    engine.loadSceneNow("next");
    r.prepare(engine);
    EXPECT_FALSE(r.changed()) << "the frame of the load is the last one";
    r.draw();
    EXPECT_TRUE(near(at(left), {255, 0, 0}));
    engine.step(1.0 / 60.0);
    off->render(engine);
    EXPECT_TRUE(near(at(left), {255, 255, 0})) << "the picture its script gave it";
    EXPECT_EQ(r.art().sizesOf("swatch#1"), 0u) << "the picture it was built with was never made";

    r.holdUnstartedScenes(false);
    engine.loadSceneNow("next");
    off->render(engine);
    EXPECT_TRUE(near(at(left), {0xe5, 0x39, 0x35})) << "not held: drawn as built";
    EXPECT_EQ(r.art().sizesOf("swatch#1"), 1u);
}

// The texts a prefetched scene shows are made ahead too, one a frame once the open scene's entry is over;
// hidden ones (a dialog's) are not. The scene then opens without making a text run.
TEST_F(ArtFixture, APrefetchedScenesTextsAreMadeAfterTheOpenScenesEntry) {
    eng::sdl::SceneRenderer& r = off->scene();
    if (!r.text().hasFont()) GTEST_SKIP() << "no font on this machine";
    engine.registerScene("priced", [](eng::Engine& e) {
        for (const char* price : {"1 $", "2 $", "3 $"}) e.world().create(price).add<eng::UIText>(price, 0.5f);
        e.world().create("dialog", nullptr, false).add<eng::UIText>("Are you sure?", 0.5f);
    });
    ASSERT_TRUE(r.prefetchScene(engine, "priced"));
    const std::size_t before = r.text().cachedRuns();
    for (int frame = 0; frame < 30; ++frame) off->render(engine);
    EXPECT_EQ(r.text().cachedRuns(), before) << "nothing made in the open scene's entry";
    for (int frame = 0; frame < 5; ++frame) off->render(engine);
    EXPECT_EQ(r.text().cachedRuns(), before + 3) << "the three prices, not the hidden dialog";
    engine.loadSceneNow("priced");
    engine.step(1.0 / 60.0);
    off->render(engine);
    EXPECT_EQ(r.text().cachedRuns(), before + 3) << "the scene's first frame made no run";
}

TEST_F(ArtWorkerThread, HiddenAlternativesAreNotPrefetchedAndTheOneShownIsMadeWhenItShows) {
    eng::sdl::SceneRenderer& r = off->scene();
    r.art().setFirstSightInBackground(true);
    engine.registerScene("fabrics", [](eng::Engine&) {
        eng::World& w = eng::Engine::current().world();
        // One swatch on show, and hidden under a stand the same swatch in each of its fabrics, of which
        // the scene will show one: alternatives.
        w.create("shown").add<eng::SpriteRenderer>(eng::Sprite{"swatch#1", {2, 2}});
        auto& stand = w.create("stand", nullptr, false);
        for (int k = 1; k <= 2; ++k) {
            auto& v = w.create("fabric " + std::to_string(k), &stand);
            v.setLocalPosition({4, 0, 0});
            v.add<eng::SpriteRenderer>(eng::Sprite{"swatch#" + std::to_string(k), {3, 3}});
        }
        // A hidden picture with no alternative (a dialog that comes in later) is made ahead.
        auto& dialog = w.create("dialog", nullptr, false);
        dialog.add<eng::SpriteRenderer>(eng::Sprite{"red", {1, 1}});
    });
    ASSERT_TRUE(r.prefetchScene(engine, "fabrics"));
    r.art().finishPending();
    EXPECT_EQ(r.art().stats().rasterisations, 2u) << "the swatch on show and the dialog";
    engine.loadSceneNow("fabrics");
    off->render(engine);
    EXPECT_EQ(r.missingArt(), 0u) << "what shows at the start was made ahead";
    // The scene shows the fabric ordered: made when first shown, then drawn.
    eng::GameObject* stand = engine.world().findIncludingInactive("stand");
    ASSERT_NE(stand, nullptr);
    stand->SetActive(true);
    engine.world().findIncludingInactive("fabric 1")->SetActive(false);
    off->render(engine);
    r.art().finishPending();
    off->render(engine);
    EXPECT_EQ(r.missingArt(), 0u);
    EXPECT_EQ(r.art().stats().rasterisations, 3u);
    EXPECT_TRUE(near(at({3.0f, 0}), {255, 255, 0}));
    EXPECT_TRUE(platform::Log::take().empty());
}

TEST_F(ArtFixture, TrimKeepsTheSceneOnScreenAndWhatWasPrefetchedForTheNext) {
    eng::sdl::ArtLibrary& lib = off->scene().art();
    auto& a = sprite("red", {-4, 0});
    auto& b = sprite("swatch#1", {0, 0});
    off->render(engine);
    EXPECT_EQ(lib.stats().textures, 2u);
    lib.sceneStarted();
    b.SetActive(false);
    off->render(engine);
    lib.prefetch("swatch#2", 160.0f, 160.0f);
    lib.trim();
    EXPECT_EQ(lib.stats().textures, 2u) << "the red drawn since the scene began and the prefetched swatch";
    off->render(engine);
    EXPECT_TRUE(near(at({-4, 0}), {255, 0, 0}));
    // The next scene does not draw the prefetched picture: it survives that scene's trim, not another.
    lib.sceneStarted();
    off->render(engine);
    lib.trim();
    EXPECT_EQ(lib.stats().textures, 2u);
    lib.sceneStarted();
    a.SetActive(false);
    off->render(engine);
    lib.trim();
    EXPECT_EQ(lib.stats().textures, 0u);
    EXPECT_EQ(lib.stats().bytes, 0u);
}

// Freeing a texture costs the frame in proportion to its size: the art a scene change lets go of goes a
// few textures a frame, and a big one alone, never two backgrounds' worth at once. The biggest waits
// until the next scene's pictures are asked for (one of its size, the next background, is filled in).
TEST_F(ArtFixture, TexturesLetGoOfAreDestroyedAFewAFrameAndABigOneAlone) {
    eng::sdl::ArtLibrary& lib = off->scene().art();
    std::vector<eng::GameObject*> shown;
    // Three pictures drawn 2400 x 1600 (over 4 MB each) and four small ones.
    for (const char* big : {"red", "swatch", "swatch#2"}) shown.push_back(&sprite(big, {0, 0}, {30, 20}));
    for (float x : {-6.0f, -3.0f, 0.0f, 3.0f})
        shown.push_back(&sprite("swatch#1", {x, 4}, {1.0f + x / 10, 1}));
    off->render(engine);
    ASSERT_EQ(lib.stats().missing, 0u);
    const std::size_t textures = lib.stats().textures;
    ASSERT_EQ(textures, 7u);
    lib.sceneStarted();
    for (eng::GameObject* o : shown) o->SetActive(false);
    off->render(engine);
    lib.trim();
    EXPECT_EQ(lib.stats().textures, 0u);
    eng::sdl::ArtStats before = lib.stats();
    ASSERT_EQ(before.doomed, textures);
    int frames = 0;
    std::vector<int> bigGone;  // the frames the big ones went in
    auto frame = [&] {
        off->render(engine);
        ++frames;
        const eng::sdl::ArtStats now = lib.stats();
        const std::size_t gone = before.doomed - now.doomed;
        const std::size_t bytes = before.doomedBytes - now.doomedBytes;
        EXPECT_LE(gone, 4u) << "frame " << frames;
        EXPECT_TRUE(gone <= 1 || bytes <= 4u << 20)
            << "frame " << frames << ": " << gone << " textures, " << bytes << " bytes";
        if (bytes >= 1u << 20) bigGone.push_back(frames);
        before = now;
    };
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(lib.stats().doomed, 1u) << "one big one waiting";
    EXPECT_EQ(bigGone.size(), 2u) << "the other two in two frames";
    lib.sceneAskedAhead();
    frame();
    EXPECT_EQ(lib.stats().doomed, 0u);
    EXPECT_EQ(lib.stats().doomedBytes, 0u);
    ASSERT_EQ(bigGone.size(), 3u);
    EXPECT_EQ(bigGone.back(), 11);
    EXPECT_EQ(lib.stats().refilled, 0u);
}

// Every scene's background is drawn at one size, and making a texture that big costs a software GL
// milliseconds: the next scene's background, made while the last one's texture waits to be freed, is
// filled into that texture and draws as itself. A let-go texture of another size goes as before, and
// while textures are held (a frame prepared earlier may still draw them) none is filled again.
TEST_F(ArtFixture, ABigPictureMadeWhileOneOfItsSizeIsLetGoOfIsFilledIntoItsTexture) {
    eng::sdl::ArtLibrary& lib = off->scene().art();
    lib.setRasterThreads(0);
    lib.setBackgroundRasterising(true);
    lib.setFirstSightInBackground(true);
    auto& red = sprite("red", {0, 0}, {12, 8});  // 960 x 640
    auto& small = sprite("swatch#2", {0, 0}, {1, 1});
    for (int i = 0; i < 3; ++i) off->render(engine);
    ASSERT_EQ(off->scene().missingArt(), 0u);
    ASSERT_EQ(lib.stats().textures, 2u);

    lib.sceneStarted();
    red.SetActive(false);
    small.SetActive(false);
    auto& next = sprite("swatch#1", {0, 0}, {12, 8});
    off->render(engine);
    lib.trim();
    ASSERT_EQ(lib.stats().doomed, 2u);
    ASSERT_EQ(lib.stats().refilled, 0u);
    off->render(engine);
    EXPECT_EQ(off->scene().missingArt(), 0u);
    EXPECT_EQ(lib.stats().refilled, 1u);
    EXPECT_EQ(lib.stats().doomed, 0u) << "the small one destroyed, the big one filled";
    EXPECT_EQ(lib.stats().textures, 1u);
    // The whole texture holds the new picture: both halves, out to opposite corners.
    EXPECT_TRUE(near(at({-5.7f, 3.7f}), {0xe5, 0x39, 0x35}));
    EXPECT_TRUE(near(at({5.7f, -3.7f}), {0, 255, 0}));

    lib.sceneStarted();
    next.SetActive(false);
    red.SetActive(true);
    off->render(engine);
    lib.trim();
    lib.holdTextures(true);
    off->render(engine);
    EXPECT_EQ(lib.stats().refilled, 1u) << "held: the red gets a texture of its own";
    EXPECT_EQ(lib.stats().doomed, 1u);
    EXPECT_TRUE(near(at({5.7f, -3.7f}), {255, 0, 0}));
    lib.holdTextures(false);
    int frames = 0;
    while (lib.stats().doomed > 0 && frames < 200) {
        off->render(engine);
        ++frames;
    }
    EXPECT_EQ(lib.stats().doomed, 0u) << "nothing of its size asked: it goes";
    EXPECT_LE(frames, 2) << "under 4 MB: it does not wait for a scene to be asked ahead";
    EXPECT_TRUE(near(at({-5.7f, 3.7f}), {255, 0, 0}));
}

// Over many games every fabric of every dress is shown once. The text held is the kinds' files and the
// buffer the variants are made in, not a text per variant: it does not grow with the variants shown, nor
// with their textures kept, and stays through the trim; a picture shown again looks as it did.
TEST_F(ArtFixture, TheTextHeldDoesNotGrowWithTheVariantsShownAndAPictureShownAgainLooksAsItDid) {
    eng::sdl::ArtLibrary& lib = off->scene().art();
    art.write("cloth.svg", sdltest::halvesSvg("#0000f1", "#0000f2"));
    constexpr int kVariants = 12;
    std::string pal;
    for (int v = 1; v <= kVariants; ++v) {
        char line[32];
        std::snprintf(line, sizeof line, "%d: #%02x0000 #00ff00\n", v, v * 20);
        pal += line;
    }
    art.write("cloth.pal", pal);
    auto& first = sprite("cloth#1", {0, 0});
    off->render(engine);
    EXPECT_TRUE(near(at({-0.5f, 0}), {20, 0, 0}));
    const std::size_t held = lib.stats().textBytes;
    EXPECT_GT(held, 0u);
    first.SetActive(false);
    for (int v = 2; v <= kVariants; ++v) {
        SCOPED_TRACE(v);
        auto& cloth = sprite("cloth#" + std::to_string(v), {0, 0});
        off->render(engine);
        EXPECT_TRUE(near(at({-0.5f, 0}), {v * 20, 0, 0}));
        EXPECT_EQ(lib.stats().textBytes, held);
        cloth.SetActive(false);
    }
    EXPECT_EQ(lib.stats().textures, static_cast<std::size_t>(kVariants));
    lib.sceneStarted();
    off->render(engine);
    lib.trim();
    EXPECT_EQ(lib.stats().textures, 0u);
    EXPECT_EQ(lib.stats().textBytes, held);
    first.SetActive(true);
    off->render(engine);
    EXPECT_EQ(lib.stats().textBytes, held);
    EXPECT_TRUE(near(at({-0.5f, 0}), {20, 0, 0})) << "the variant's colours put in again";
    EXPECT_TRUE(near(at({0.5f, 0}), {0, 255, 0}));
    EXPECT_TRUE(platform::Log::take().empty());
}

// A size asked of the background rasteriser and not yet made when a trim comes: the text it is made
// from stays, and the picture comes out right.
TEST_F(ArtWorkerThread, TrimKeepsTheTextOfAPictureBeingMade) {
    eng::sdl::ArtLibrary& lib = off->scene().art();
    lib.sceneStarted();
    lib.prefetch("swatch#2", 160.0f, 160.0f);
    ASSERT_GT(lib.pendingRasters(), 0u);
    lib.trim();
    EXPECT_GT(lib.stats().textBytes, 0u);
    lib.finishPending();
    EXPECT_EQ(lib.stats().textures, 1u);
    sprite("swatch#2", {0, 0});
    off->render(engine);
    EXPECT_EQ(lib.stats().rasterisations, 1u) << "the prefetched picture drawn, not made again";
    EXPECT_TRUE(near(at({-0.5f, 0}), {255, 255, 0}));
    EXPECT_TRUE(platform::Log::take().empty());
}

TEST_F(ArtWorkerThread, APictureAtRestIsMadeAtExactlyItsSizeAndTheLadderSizeGoes) {
    eng::sdl::ArtLibrary& lib = off->scene().art();
    lib.setExactSizes(true);
    // 1.875 units at 80 pixels a unit: 150 pixels, whose ladder step (162) is 8% larger.
    sprite("red", {0, 0}, {1.875f, 1.875f});
    for (int i = 0; i < 30; ++i) off->render(engine);
    lib.finishPending();
    for (int i = 0; i < 3; ++i) off->render(engine);
    EXPECT_EQ(lib.stats().textures, 1u);
    EXPECT_EQ(lib.stats().bytes, 150u * 150u * 4u);
    ASSERT_EQ(off->scene().commands().size(), 1u);
    EXPECT_TRUE(off->scene().commands()[0].nearest) << "drawn at its own pixels: nearest sampling";
    EXPECT_TRUE(near(at({0.9f, 0.9f}), {255, 0, 0}));
}

// Made in the background from its first sight (as in a window), a picture at rest is made once, at
// exactly its size, never at a ladder size first and again twenty frames later; one whose ladder size
// is within 2% of its size is made at the ladder size; one asked for again before its size is made
// waits for that size (no ladder size asked meanwhile); one that first shows while it grows ends at
// its exact size once at rest, with nothing left of its first sizes.
TEST_F(ArtFixture, APictureFirstSeenAtRestIsMadeOnceAtItsExactSize) {
    struct Case {
        const char* what;
        float scale;                 // of a sprite one unit wide: 80 pixels a unit
        int growingFrames;           // from half the scale, before it rests
        int askedBefore;             // times asked for before anything is collected
        int side;                    // the texture's side at the end
        std::size_t rasterisations;  // 0: not checked (as many as its growing asks for)
    };
    const Case cases[] = {
        {"at rest at 150 pixels (ladder step 162)", 1.875f, 0, 0, 150, 1},
        {"at rest at 160 pixels, within 2% of the ladder step 162", 2.0f, 0, 0, 162, 1},
        {"at rest, asked for three times before it is made", 1.875f, 0, 3, 150, 1},
        {"growing to 150 pixels, then at rest", 1.875f, 10, 0, 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Engine e;
        eng::sdl::Offscreen o(1200, 800, art.art());
        ASSERT_TRUE(o.ok());
        eng::sdl::ArtLibrary& lib = o.scene().art();
        lib.setBackgroundRasterising(true);
        lib.setFirstSightInBackground(true);
        lib.setExactSizes(true);
        auto& red = e.world().create("red");
        red.add<eng::SpriteRenderer>(eng::Sprite{"red", {1, 1}});
        for (int i = 0; i < c.askedBefore; ++i) {
            const float px = c.scale * 80.0f;
            EXPECT_TRUE(lib.get("red", px, px).pending);
        }
        for (int i = 0; i < c.growingFrames + 40; ++i) {
            const float grown =
                std::min(1.0f, static_cast<float>(i) / static_cast<float>(std::max(1, c.growingFrames)));
            const float s = c.growingFrames > 0 ? c.scale * (0.5f + 0.5f * grown) : c.scale;
            red.setLocalScale({s, s, 1});
            o.render(e);
            lib.finishPending();
        }
        o.render(e);
        EXPECT_EQ(lib.stats().textures, 1u);
        EXPECT_EQ(lib.stats().bytes, static_cast<std::size_t>(c.side * c.side * 4));
        if (c.rasterisations > 0) {
            EXPECT_EQ(lib.stats().rasterisations, c.rasterisations);
        }
        const eng::Vec2 p = e.camera().worldToScreen({0, 0});
        EXPECT_TRUE(near(o.pixel(static_cast<int>(p.x), static_cast<int>(p.y)), {255, 0, 0}));
    }
    EXPECT_TRUE(platform::Log::take().empty());
}

TEST_F(ArtFixture, PicturesWithoutTransparencyAreOpaque) {
    eng::sdl::ArtLibrary& lib = off->scene().art();
    EXPECT_TRUE(lib.get("red", 100, 100).opaque);
    EXPECT_FALSE(lib.get("swatch#2", 100, 100).opaque) << "its right half is hidden";
    EXPECT_FALSE(lib.get("no_such_art", 100, 100).opaque);
}

}  // namespace
