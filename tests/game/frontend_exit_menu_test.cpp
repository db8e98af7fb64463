// The exit dialog in the real main menu: the back key, its colours, its four buttons, and what it keeps
// from the menu behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/media/audio.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/Velqor_Rewarded_Canvas.hpp"
#include "game/frontend/ExitPopUp.hpp"
#include "game/frontend/links.hpp"
#include "game_fixture.hpp"

namespace {

using namespace gametest;

// Drives the real main menu with simulated back-key presses and taps, then reads back what the
// exit dialog did: active objects, panel colour, opened pages, quit request, log lines and sound
// counts. Each test loads the scene through open(), brings up the dialog with the back key and
// then taps. Closing returns the panel to kWhite, so a white panel while it is open would mean
// that no colour was drawn.
const eng::Color kWhite{1, 1, 1, 1};

// GoogleTest builds a new fixture for each test, so no state carries over between them. Call
// open() first: panel() and popup() dereference objects that exist only once the menu scene is
// loaded.
struct ExitInMenu : ::testing::Test {
    Game game;

    void open(bool consentGiven = true) {
        // Stored before the load, because the scene decides from this value whether to show the
        // privacy notice.
        game.engine.settings().SetInt("Consent_Accepted", consentGiven ? 1 : 0);
        game.engine.loadSceneNow("0MainScene");
        game.h.run(2.5);  // the menu has come to life
        // Empties the log, so a later take() returns only what the test itself caused.
        platform::Log::take();
    }
    // The panel is inactive while the dialog is closed, so a plain find() would miss it.
    eng::GameObject& panel() { return *game.engine.world().findIncludingInactive("ExitPopBg"); }
    ExitPopUp& popup() { return *game.engine.world().findIncludingInactive("ExitPopUp")->get<ExitPopUp>(); }
    eng::Color colour() { return panel().get<eng::UIImage>()->color; }
    bool shown(const char* name) { return game.engine.world().find(name) != nullptr; }
    void pressBack(int frames = 1) {
        game.h.holdBack(true);
        game.h.frames(frames);
        game.h.holdBack(false);
    }
};

TEST_F(ExitInMenu, TheBackKeyOpensItOnceInOneOfTheScenesColoursAndHidesTheMenusButtons) {
    open();
    EXPECT_FALSE(panel().activeSelf());
    game.h.holdBack(true);
    game.h.frames(1);
    ASSERT_TRUE(panel().activeSelf());
    const eng::Color drawn = colour();
    const auto& colours = popup().arrayOfColors;
    EXPECT_NE(std::find(colours.begin(), colours.end(), drawn), colours.end());
    for (const char* name : {"playButton", "RateUs", "MoreGames"}) EXPECT_FALSE(shown(name)) << name;
    // Held on for two seconds: nothing more, the colour included (the scene has six to draw from).
    for (int frame = 0; frame < 120; ++frame) {
        game.h.frames(1);
        // A redraw on each frame could not slip through by luck: with six colours, 120 equal draws
        // have a chance of (1/6)^120.
        ASSERT_EQ(colour(), drawn) << frame;
    }
    game.h.holdBack(false);
    // Comparing the whole list also fails on a second opening or any other line logged during the
    // hold.
    EXPECT_EQ(platform::Log::take(), std::vector<std::string>{"Exit Button Pressed"});

    ASSERT_TRUE(game.h.tapButton("NoButton"));
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_EQ(colour(), kWhite);
    for (const char* name : {"playButton", "RateUs", "MoreGames"}) EXPECT_TRUE(shown(name)) << name;
    EXPECT_EQ(popup().buttonAudioSource->playCount(), 1);
    EXPECT_EQ(popup().buttonAudioSource->clip, "click");
}

TEST_F(ExitInMenu, EveryOpeningDrawsAfreshFromTheWholeArrayAndNeverShowsWhite) {
    open();
    // A fixed seed makes the draws repeatable. Over 80 even draws, a given colour of the six would
    // be missed with a chance of (5/6)^80, under one in a million.
    game.engine.random().seed(7);
    std::set<std::vector<float>> seen;
    for (int opening = 0; opening < 80; ++opening) {
        pressBack();
        ASSERT_TRUE(panel().activeSelf());
        eng::Color c = colour();
        EXPECT_NE(c, kWhite);
        // A set needs an ordering, which vectors of floats have.
        seen.insert({c.r, c.g, c.b, c.a});
        ASSERT_TRUE(game.h.tapButton("NoButton"));
    }
    // Six colours, the last one included.
    EXPECT_EQ(seen.size(), popup().arrayOfColors.size());
    // Catches a draw whose upper bound stops one short of the end.
    const eng::Color last = popup().arrayOfColors.back();
    EXPECT_EQ(seen.count({last.r, last.g, last.b, last.a}), 1u);
}

TEST_F(ExitInMenu, RateAndMoreOpenTheirPagesAndLeaveItOpenAndYesQuits) {
    open();
    pressBack();
    ASSERT_TRUE(game.h.tapButton("rateButton"));
    ASSERT_TRUE(game.h.tapButton("moreFunButton"));
    EXPECT_TRUE(panel().activeSelf());
    // The list is in tap order, and its exact length shows that each tap opened one page.
    EXPECT_EQ(game.engine.device().openedUrls(),
              (std::vector<std::string>{links::kStorePage, links::kMakerGamesPage}));
    EXPECT_FALSE(game.engine.device().quitRequested());
    ASSERT_TRUE(game.h.tapButton("YesButton"));
    EXPECT_TRUE(game.engine.device().quitRequested());
    // One click for each of the three taps: rate, more and yes.
    EXPECT_EQ(popup().buttonAudioSource->playCount(), 3);
}

TEST_F(ExitInMenu, WhileItIsOpenTapsReachNothingBehindIt) {
    open();
    game.h.run(2.0);  // a video is on offer by now
    auto* offer = eng::FindObjectOfType<Velqor_Rewarded_Canvas>();
    // The offer must be tappable beforehand, or its panel staying shut would prove nothing about
    // the dialog.
    ASSERT_TRUE(offer && offer->gameObject().get<eng::UIButton>()->interactable);
    pressBack();
    // Where the play button, the offer badge and the privacy-policy button are.
    for (eng::Vec2 at : {eng::Vec2{0, -0.6f}, eng::Vec2{6.6f, 4.2f}, eng::Vec2{-6.5f, -4.2f}}) game.h.tap(at);
    // One check for each target: no load or scene change from play, no offer panel, no policy
    // page.
    EXPECT_FALSE(game.engine.loadPending());
    EXPECT_EQ(game.engine.activeScene(), "0MainScene");
    EXPECT_FALSE(offer->dialogues->activeSelf());
    EXPECT_TRUE(game.engine.device().openedUrls().empty());
    EXPECT_TRUE(panel().activeSelf());
}

TEST_F(ExitInMenu, TheBackKeyOpensItOverThePrivacyNoticeWhichStaysWhenItCloses) {
    open(/*consentGiven=*/false);
    ASSERT_TRUE(shown("privacyNotice"));
    pressBack();
    ASSERT_TRUE(panel().activeSelf());
    ASSERT_TRUE(game.h.tapButton("NoButton"));  // the dialog lies over the notice
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_TRUE(shown("privacyNotice"));
    // Closing the dialog must not count as accepting the notice.
    EXPECT_EQ(game.engine.settings().GetInt("Consent_Accepted"), 0);
}

}  // namespace
