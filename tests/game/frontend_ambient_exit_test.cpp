/*
 * Checks the blinking eyes, the swinging decoration and the exit dialog on their own, each in a
 * tiny scene built by the test instead of a scene of the game. A scene is registered as a builder
 * function, and loading it runs the builder, which fills in the object pointers the checks use, so
 * these are valid only after the load. The headless backend then advances time in fixed steps. The
 * animation tests compare poses at known times, while the dialog tests hold the back key or call
 * the button methods directly.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/headless.hpp"
#include "engine/media/sprite.hpp"
#include "engine/ui/ui.hpp"
#include "game/frontend/ExitPopUp.hpp"
#include "game/frontend/RotateToZaxis.hpp"
#include "game/frontend/closeEyes.hpp"
#include "platform/device/log.hpp"

namespace {

TEST(AmbientCloseEyes, BlinkTimelineOverTwoCycles) {
    eng::Engine engine;
    eng::Headless h(engine, 0.01);
    eng::SpriteRenderer* eyes = nullptr;
    engine.registerScene("t", [&](eng::Engine& e) {
        auto& face = e.world().create("face");
        auto& closed = e.world().create("closed", &face);
        eyes = &closed.add<eng::SpriteRenderer>(eng::Sprite{"customer1_closed", {1, 1}});
        face.add<closeEyes>().closeEye = &closed;
    });
    engine.loadSceneNow("t");
    // Sample the middle of every 0.1 s slot over two cycles (11.4 s) and compare with the rhythm.
    double closedTime = 0.0;
    // Every switch of the rhythm falls on a multiple of 0.1 s (1.0, 1.5, 2.5, 2.7, 4.7, 5.7).
    // Reading at 0.05, 0.15 and so on stays five frames away from each of them, so a frame of
    // rounding cannot turn a result.
    for (int slot = 0; slot < 114; ++slot) {
        h.run(0.05);
        double t = engine.time();
        double c = std::fmod(t, 5.7);
        bool expectClosed = (c > 1.0 && c < 1.5) || (c > 2.5 && c < 2.7) || (c > 4.7 && c < 5.7);
        EXPECT_EQ(eyes->enabled(), expectClosed) << "at " << t;
        h.run(0.05);
        if (eyes->enabled()) closedTime += 0.1;
    }
    // The eyes are closed for 0.5 + 0.2 + 1.0 = 1.7 s of each 5.7 s cycle. These readings are
    // taken at the slot ends, right on the switches, so the tolerance allows for two slots counted
    // wrongly.
    EXPECT_NEAR(closedTime, 2 * 1.7, 0.25);
}

TEST(AmbientRotateToZaxis, SwingsBetweenStartAndTargetEachWayOneSecond) {
    eng::Engine engine;
    eng::Headless h(engine, 0.02);
    eng::GameObject* deco = nullptr;
    engine.registerScene("t", [&](eng::Engine& e) {
        deco = &e.world().create("deco");
        deco->setLocalEulerAngles({0, 0, -5});
        deco->add<RotateToZaxis>().zValue = 15;
    });
    engine.loadSceneNow("t");
    h.frames(1);  // start and capture
    h.run(1.0);
    EXPECT_NEAR(deco->eulerAngles().z, 15.0f, 1e-3);
    h.run(1.0);
    EXPECT_NEAR(deco->eulerAngles().z, -5.0f, 1e-3);
    // Half a leg into the third swing the angle is midway between -5 and 15, which is 5.
    h.run(0.5);
    EXPECT_NEAR(deco->eulerAngles().z, 5.0f, 1e-3);
}

struct ExitFixture : ::testing::Test {
    eng::Engine engine;
    eng::Headless h{engine};
    ExitPopUp* popup = nullptr;
    eng::GameObject* panel = nullptr;
    eng::GameObject* play = nullptr;

    void build(std::vector<eng::Color> colours, bool withMenuButtons) {
        // Colours and flag are captured by copy, so the registered builder does not depend on the
        // parameters of build. Without the menu buttons, play stays null and the three references
        // in the popup are left unset.
        engine.registerScene("menu", [=, this](eng::Engine& e) {
            auto& w = e.world();
            panel = &w.create("ExitPopBg");
            panel->add<eng::UIImage>(eng::Sprite{"panel#1", {8, 5}});
            auto& s = w.create("ExitPopUp");
            popup = &s.add<ExitPopUp>();
            popup->arrayOfColors = colours;
            popup->ExitPopBg = panel;
            popup->buttonAudioSource = &s.add<eng::AudioSource>();
            popup->RateUs_Android = "https://example.com/store/dressmaker";
            popup->MoreFun_Android = "https://example.com/games";
            if (withMenuButtons) {
                play = &w.create("Play");
                popup->playOfMainPage = play;
                popup->rateOfMainPage = &w.create("RateUs");
                popup->moreFunOfMainPage = &w.create("MoreGames");
            }
        });
        engine.loadSceneNow("menu");
        // The panel is created visible; the popup hides it once it has run, which the first test
        // relies on. Capture begins only afterwards, so the log holds just what the test itself
        // causes.
        h.frames(1);
        platform::Log::capture(true);
    }
    // The log is shared by the whole process, and TearDown runs even after a failed ASSERT, so
    // capture never leaks into the next test.
    void TearDown() override { platform::Log::capture(false); }
};

TEST_F(ExitFixture, BackKeyOpensOnceInTheOnlyColourAndHidesTheMenuButtons) {
    // With a single colour in the list, the random draw has only one possible result and can be
    // compared exactly.
    build({{0.2f, 0.4f, 0.6f, 1.0f}}, true);
    EXPECT_FALSE(panel->activeSelf());
    h.holdBack(true);
    h.frames(30);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->get<eng::UIImage>()->color, (eng::Color{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_FALSE(play->activeSelf());
    // One line after 30 frames with the key down shows that holding it does not open the dialog
    // again.
    EXPECT_EQ(platform::Log::take(), std::vector<std::string>{"Exit Button Pressed"});
    h.holdBack(false);
    popup->NoButton();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(play->activeSelf());
    EXPECT_EQ(panel->get<eng::UIImage>()->color, (eng::Color{1, 1, 1, 1}));
    // The next opening draws afresh: the white of No is never seen.
    h.holdBack(true);
    // No frame has run since the key was released, so the dialog must reopen without ever having
    // seen a frame with the key up.
    h.frames(1);
    EXPECT_EQ(panel->get<eng::UIImage>()->color, (eng::Color{0.2f, 0.4f, 0.6f, 1.0f}));
}

TEST_F(ExitFixture, UnsetMenuButtonsAreSkippedAndLinksOpenTheSettings) {
    build({{1, 0, 0, 1}, {0, 1, 0, 1}}, false);
    h.holdBack(true);
    h.frames(1);
    EXPECT_TRUE(panel->activeSelf());
    popup->rateButton();
    popup->moreFunButton();
    EXPECT_TRUE(panel->activeSelf());  // links leave the dialog open
    EXPECT_EQ(engine.device().openedUrls(), (std::vector<std::string>{"https://example.com/store/dressmaker",
                                                                      "https://example.com/games"}));
    // One sound for each of the two link buttons, counted before Yes is pressed.
    EXPECT_EQ(popup->buttonAudioSource->playCount(), 2);
    popup->YesButton();
    EXPECT_TRUE(engine.device().quitRequested());
}

}  // namespace
