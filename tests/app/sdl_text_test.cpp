// The text cache's lifetime of runs: a counting text does not keep every number it ever showed, a text
// drawn every frame is kept, and a dropped text comes back when shown again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/backend/sdl/offscreen.hpp"
#include "engine/backend/sdl/text.hpp"
#include "platform/device/log.hpp"
#include "tests/app/sdl_test_support.hpp"

namespace {

// An offscreen renderer's text cache, with the font the game draws in.
struct TextCache : ::testing::Test {
    std::unique_ptr<eng::sdl::Offscreen> off;
    eng::sdl::TextRenderer* cache = nullptr;

    void SetUp() override {
        sdltest::useDummyDrivers();
        platform::Log::capture(true);
        off = std::make_unique<eng::sdl::Offscreen>(400, 200);
        ASSERT_TRUE(off->ok());
        cache = &off->scene().text();
        ASSERT_TRUE(cache->hasFont()) << "no font (install fonts-dejavu-core)";
    }
    void TearDown() override {
        platform::Log::capture(false);
        platform::Log::take();
    }
};

TEST_F(TextCache, ACountingTextKeepsOnlyItsRecentNumbersAndTextsInUseStay) {
    eng::sdl::TextRenderer& text = *cache;
    // The loading bar: a new percentage every other frame for 3.3 s at 60 frames a second, beside a
    // label drawn every frame.
    SDL_Texture* label = nullptr;
    std::size_t most = 0;
    for (int frame = 0; frame < 200; ++frame) {
        text.beginFrame();
        const eng::sdl::TextRenderer::Run run = text.get("Loading", 30);
        if (frame == 0) label = run.texture;
        EXPECT_EQ(run.texture, label) << "a text drawn every frame is made again at frame " << frame;
        text.get(std::to_string(frame / 2) + "%", 30);
        most = std::max(most, text.cachedRuns());
    }
    // Two seconds of numbers (60 of the 100) and the label, with a sweep's slack; not all of them.
    EXPECT_LE(most, 75u);
    EXPECT_GE(text.cachedRuns(), 50u) << "recent numbers are dropped too soon";
    // A number dropped long ago is made again, at its size.
    const eng::sdl::TextRenderer::Run again = text.get("0%", 30);
    EXPECT_NE(again.texture, nullptr);
    EXPECT_GT(again.w, 0);
    EXPECT_GT(again.h, 0);
}

// A font unused for a while is closed, but one kept for a scene asked ahead stays open until let go.
TEST_F(TextCache, AFontKeptForASceneAskedAheadStaysOpenWhileOthersClose) {
    eng::sdl::TextRenderer& text = *cache;
    text.beginFrame();
    text.get("stage", 30);
    text.get("0", 44);  // the loading screen's percentage, shown between two stages
    text.keepFont(44);
    EXPECT_GE(text.openFonts(), 2u);
    // Ten seconds of a stage whose text, made once, needs no font after its first frame.
    for (int frame = 0; frame < 600; ++frame) {
        text.beginFrame();
        text.get("label", 20);
    }
    // The reference size texts are fitted from stays open too.
    EXPECT_EQ(text.openFonts(), 2u) << "every font closed but the one kept and the reference size";
    text.clearKeptFonts();
    for (int frame = 0; frame < 600; ++frame) {
        text.beginFrame();
        text.get("label", 20);
    }
    EXPECT_EQ(text.openFonts(), 1u) << "closed once let go";
    // And opened again when a text needs it.
    EXPECT_NE(text.get("1", 44).texture, nullptr);
}

// A text of several lines measures exactly as it is rendered, at every size and alignment, and
// measuring it renders nothing (an ad's label is fitted by measuring it at a few sizes).
TEST_F(TextCache, ATextOfSeveralLinesMeasuresAsItIsRendered) {
    eng::sdl::TextRenderer& text = *cache;
    text.warmUp();
    const std::string texts[] = {"TEST AD\nfirst network banner 320x50",
                                 "a\nbb\nccc",
                                 "gjpq\nTOP",
                                 "TEST AD\nrewarded video",
                                 "one line only",
                                 "X"};
    for (const std::string& t : texts)
        for (int px = 6; px <= 60; px += 3) {
            SCOPED_TRACE(t + " at " + std::to_string(px));
            const std::size_t runs = text.cachedRuns();
            const auto [w, h] = text.measure(t, px);
            EXPECT_EQ(text.cachedRuns(), runs) << "measuring made a run";
            for (auto align : {eng::sdl::TextRenderer::Align::Left, eng::sdl::TextRenderer::Align::Center}) {
                const eng::sdl::TextRenderer::Run run = text.get(t, px, align);
                ASSERT_NE(run.texture, nullptr);
                EXPECT_EQ(w, run.w);
                EXPECT_EQ(h, run.h);
            }
        }
}

}  // namespace
