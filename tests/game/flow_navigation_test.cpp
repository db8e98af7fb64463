// The next buttons and the back key.
#include <gtest/gtest.h>

#include "game/flow/BackButton.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game_fixture.hpp"

namespace {

struct Navigation : ::testing::Test {
    gametest::Game game;

    // Opens a stage stand-in and waits for its next button to drop into view.
    void openStage(int stage) {
        // sceneFor gives the scene name for the stage number, so the stage opens directly, without
        // passing the loading screen or storing anything in SceneNumber.
        game.engine.loadSceneNow(LoadingScene::sceneFor(stage));
        game.h.run(2.0);
    }
};

TEST_F(Navigation, ANextButtonStoresItsStageAndOpensTheLoadingScreenWhichLoadsThatStage) {
    openStage(2);
    ASSERT_TRUE(game.h.tapButton("nextButton"));
    EXPECT_EQ(LoadingScene::SceneNumber, 3);
    EXPECT_EQ(game.engine.activeScene(), "LoadingScene");
    // The bar fills at 0.3 a second, so the loading screen lasts about 3.3 s and a limit of 4 s
    // leaves little slack.
    EXPECT_TRUE(game.runUntilScene("3cashRgister", 4.0));
}

TEST_F(Navigation, TheMenusPlayButtonLeadsToTheOrderCounter) {
    game.engine.settings().SetInt("Consent_Accepted", 1);  // no notice in front of it
    game.startAtMenu();
    ASSERT_TRUE(game.h.tapButton("playButton"));
    EXPECT_EQ(LoadingScene::SceneNumber, 1);
    EXPECT_TRUE(game.runUntilScene("1CounterScene", 4.0));
}

TEST_F(Navigation, TheBackKeyHeldForManyFramesLoadsTheMenuOnceWithoutTheLoadingScreen) {
    openStage(4);
    // Set by hand because openStage stores nothing; the check at the end then shows that the back
    // key leaves the number alone.
    LoadingScene::SceneNumber = 4;
    game.scenesLoaded.clear();
    game.h.holdBack(true);
    game.h.frames(1);
    EXPECT_EQ(game.engine.activeScene(), "4cuttingClothes");  // a background load: ready a frame later
    EXPECT_TRUE(eng::FindObjectOfType<BackButton>()->stop);
    // The key stays down for 61 frames in all, across the scene change, yet only one load may
    // appear in the list cleared above.
    game.h.frames(60);
    game.h.holdBack(false);
    EXPECT_EQ(game.scenesLoaded, (std::vector<std::string>{"0MainScene"}));
    EXPECT_EQ(LoadingScene::SceneNumber, 4);
    EXPECT_EQ(gametest::count(platform::Log::take(), LoadingScene::kLoadingLine), 0);
}

// Going back to the menu does not reset SceneNumber. Opened here without any button, the loading
// screen therefore still finds the 4 stored at the checkout and goes to the cutting stage again.
TEST_F(Navigation, AfterTheBackKeyTheNextLoadingScreenUsesTheLastNextButtonsNumber) {
    openStage(3);
    ASSERT_TRUE(game.h.tapButton("nextScene"));  // stores 4
    ASSERT_TRUE(game.runUntilScene("4cuttingClothes", 4.0));
    game.h.holdBack(true);
    ASSERT_TRUE(game.runUntilScene("0MainScene", 1.0));
    game.h.holdBack(false);
    game.engine.loadSceneNow("LoadingScene");
    EXPECT_TRUE(game.runUntilScene("4cuttingClothes", 4.0));
}

TEST_F(Navigation, EveryStageLeadsToTheNextAndTheLastBackToTheMenuThroughStageTen) {
    for (int stage = 1; stage <= 9; ++stage) {
        SCOPED_TRACE(stage);
        // Opening the next stage directly cuts short the loading screen that the previous tap
        // started, so only the number is checked on each pass.
        openStage(stage);
        // The checkout's next button carries its own name.
        ASSERT_TRUE(game.h.tapButton(stage == 3 ? "nextScene" : "nextButton"));
        EXPECT_EQ(LoadingScene::SceneNumber, stage + 1);
    }
    // Only the loading screen opened from stage 9 is left to finish. It holds 10, whose table
    // entry is the menu scene.
    EXPECT_TRUE(game.runUntilScene("0MainScene", 4.0));
}

}  // namespace
