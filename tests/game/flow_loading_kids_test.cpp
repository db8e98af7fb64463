// The loading screen's interstitials in the children's-store profile: none on the way to the first stage,
// none within the profile's interval of the last one shown, and otherwise as in the standard profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.hpp"
#include "kids_fixture.hpp"

namespace {

using namespace gametest;

// Passes one loading screen for `stage` and says whether an interstitial was shown on it.
bool interstitialOnTheWayTo(Game& game, int stage) {
    game.sims.takeCalls();
    LoadingScene::SceneNumber = stage;
    game.engine.loadSceneNow("LoadingScene");
    EXPECT_TRUE(game.h.runUntil([&] { return game.engine.activeScene() != "LoadingScene"; }, 6.0));
    const std::vector<sim::AdCall> calls = game.sims.takeCalls();
    bool shown =
        !callsOf(calls, sim::NetworkId::First, sim::CallType::Show, sim::AdKind::Interstitial).empty();
    // Whatever it showed is closed before the next one, as a player would.
    for (const sim::ShowingAd& ad : game.sims.showing())
        if (ad.position == sim::ScreenPosition::FullScreen) game.sims.close(ad);
    game.h.run(2.0);  // the next interstitial has loaded
    return shown;
}

TEST(KidsInterstitials, NoneBeforeTheFirstStageAndNoneWithinTheIntervalOfTheLast) {
    struct Step {
        int stage;
        double waitBefore;  // seconds of game time before this loading screen
        bool shown;
    };
    const Step steps[] = {
        {1, 0.0, false},                                       // on the way to the first stage
        {3, 0.0, true},                                        // the first stage is done
        {5, 0.0, false},                                       // seconds after the last one
        {7, scenes::kKidsInterstitialInterval - 30.0, false},  // still within the interval
        {9, 40.0, true},                                       // past it
        {10, 0.0, false},
        {2, scenes::kKidsInterstitialInterval, false},  // a stage without one in any profile
        {10, 0.0, true},
    };
    ProfileScope kids{scenes::Profile::kids};
    Game game;
    game.startWithAdObject(2.0);
    for (const Step& s : steps) {
        SCOPED_TRACE("stage " + std::to_string(s.stage));
        game.h.run(s.waitBefore);
        EXPECT_EQ(interstitialOnTheWayTo(game, s.stage), s.shown);
    }
}

TEST(KidsInterstitials, TheStandardProfileShowsOneOnEveryStageThatHasOne) {
    ProfileScope standard{scenes::Profile::standard};
    Game game;
    game.startWithAdObject(2.0);
    for (int stage : {1, 3, 5, 7, 9, 10}) EXPECT_TRUE(interstitialOnTheWayTo(game, stage)) << stage;
}

}  // namespace
