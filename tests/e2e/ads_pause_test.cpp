// A full-screen ad pauses the game, as on a phone: under it nothing of the game moves, the back key
// closes it (and does nothing else), and the game goes on from where it stopped once it is closed.
#include <gtest/gtest.h>

#include <optional>

#include "app/ad_overlay.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/LoadingScene.hpp"
#include "tests/e2e/reliability_support.hpp"

namespace {

using namespace reliability;

// Full-screen ads stay up until they are closed (as in the window).
void adsStayUp(WholeGame& game) {
    for (sim::NetworkId n : {sim::NetworkId::First, sim::NetworkId::Second, sim::NetworkId::Video}) {
        sim::Behaviour b = game.ads.sims().behaviour(n);
        b.autoCloseAfter.reset();
        game.ads.sims().setBehaviour(n, b);
    }
}

// The world point at the centre of the ad's close control.
std::optional<eng::Vec2> closePoint(WholeGame& game) {
    std::optional<eng::Rect> r = game.ads.closeControl(game.engine.camera());
    if (!r) return std::nullopt;
    return game.engine.camera().screenToWorld({(r->minX + r->maxX) * 0.5f, (r->minY + r->maxY) * 0.5f});
}

// Plays the menu and waits for the interstitial of the loading screen before the order counter.
void untilTheFirstInterstitial(WholeGame& game) {
    adsStayUp(game);
    game.start();
    ASSERT_TRUE(game.bot.waitForSceneChange("LoadingScene", 10.0)) << game.bot.reason;
    auto menu = autoplay::playerFor("0MainScene");
    ASSERT_TRUE(menu(game.bot)) << game.bot.reason;
    ASSERT_EQ(game.engine.activeScene(), "LoadingScene");
    ASSERT_EQ(LoadingScene::SceneNumber, 1);
    ASSERT_TRUE(game.h.runUntil([&] { return game.ads.fullScreenShowing(); }, 10.0));
}

float loadingBar(WholeGame& game) {
    eng::GameObject* bar = game.engine.world().find("LoadingBar");
    auto* image = bar ? bar->get<eng::UIImage>() : nullptr;
    return image ? image->fillAmount() : -1.0f;
}

bool shown(WholeGame& game, const char* name) {
    eng::GameObject* o = game.engine.world().find(name);
    auto* s = o ? o->get<eng::SpriteRenderer>() : nullptr;
    return s && s->enabled();
}

TEST(AdsPause, TheOrderIsRevealedOnlyAfterTheAdCloses) {
    WholeGame game;
    untilTheFirstInterstitial(game);
    const double clock = game.engine.time();
    const float bar = loadingBar(game);
    ASSERT_GT(bar, 0.0f);

    // Ten seconds under the ad: the loading screen stands where it was.
    game.h.run(10.0);
    EXPECT_TRUE(game.ads.fullScreenShowing());
    EXPECT_EQ(game.engine.activeScene(), "LoadingScene");
    EXPECT_EQ(game.engine.time(), clock);
    EXPECT_EQ(loadingBar(game), bar);

    // Closed (as its close control does): from then the bar fills, the counter opens and reveals
    // the order step by step in view (the dress 0.7 s after the counter opens, the first item 1 s later).
    for (const sim::ShowingAd& ad : game.ads.sims().showing())
        if (ad.position == sim::ScreenPosition::FullScreen) game.ads.sims().close(ad);
    ASSERT_FALSE(game.ads.fullScreenShowing());
    const double closedAt = game.engine.time();
    ASSERT_TRUE(game.h.runUntil([&] { return game.engine.activeScene() == "1CounterScene"; }, 5.0));
    const double counterAt = game.engine.time();
    EXPECT_GT(counterAt, closedAt);
    EXPECT_FALSE(shown(game, "thread_grid"));
    EXPECT_FALSE(game.engine.world().find("nextButton")->position().y < 5.0f);
    ASSERT_TRUE(game.h.runUntil([&] { return shown(game, "thread_grid"); }, 5.0));
    EXPECT_NEAR(game.engine.time() - counterAt, 1.7, 0.1);
    ASSERT_TRUE(game.h.runUntil([&] { return shown(game, "shower_grid"); }, 15.0));
    EXPECT_NEAR(game.engine.time() - counterAt, 8.7, 0.1);
}

TEST(AdsPause, TheBackKeyDuringAnAdClosesItAndLeavesTheStageWhereItWas) {
    WholeGame game;
    untilTheFirstInterstitial(game);
    game.h.holdBack(true);
    game.h.frames(1);
    EXPECT_FALSE(game.ads.fullScreenShowing()) << "the back key closes the ad";
    EXPECT_EQ(game.engine.activeScene(), "LoadingScene");
    EXPECT_EQ(LoadingScene::SceneNumber, 1);
    EXPECT_EQ(game.engine.world().find("ExitPopBg"), nullptr);
    // Still held, the press stays the ad's: the loading screen goes on to the counter, which stays.
    ASSERT_TRUE(game.h.runUntil([&] { return game.engine.activeScene() != "LoadingScene"; }, 5.0));
    EXPECT_GT(game.engine.time(), 0.0);
    EXPECT_EQ(game.engine.activeScene(), "1CounterScene");
    game.h.run(3.0);
    game.h.holdBack(false);
    game.h.frames(2);
    EXPECT_EQ(game.engine.activeScene(), "1CounterScene") << "no back press reached the game";
}

TEST(AdsPause, WholeGamesFinishWithAdsThatCloseThemselvesAndWithAdsClosedByATap) {
    for (bool byTap : {false, true}) {
        SCOPED_TRACE(byTap ? "closed by a tap" : "closing themselves");
        WholeGame game;
        int closes = 0;
        if (byTap) {
            adsStayUp(game);
            game.bot.coverClose = [&]() -> std::optional<eng::Vec2> {
                std::optional<eng::Vec2> at = closePoint(game);
                if (at) ++closes;
                return at;
            };
        }
        const autoplay::RunResult result = game.play();
        ASSERT_TRUE(result.ok) << result.reason;
        EXPECT_FALSE(game.ads.fullScreenShowing());
        if (byTap) {
            EXPECT_GE(closes, 6) << "an interstitial before stages 1, 3, 5, 7, 9 and the menu";
        }
    }
}

TEST(AdsPause, TheCloseControlIsBigEnoughForAFingerWithItsGlyphInside) {
    sim::ShowingAd ad;
    ad.position = sim::ScreenPosition::FullScreen;
    for (app::OverlayBox view : {app::OverlayBox{0, 0, 1200, 800}, app::OverlayBox{140, 0, 2120, 1413.3f},
                                 app::OverlayBox{0, 60, 720, 480}}) {
        const std::vector<app::AdOverlayItem> items = app::adOverlay({ad}, view);
        ASSERT_EQ(items.size(), 1u);
        const app::OverlayBox& c = items[0].closeBox;
        const app::OverlayBox& g = items[0].closeGlyph;
        const float unit = view.h / 10.0f;  // the view is 10 world units high
        EXPECT_GE(c.w / unit, 1.3f);
        EXPECT_GE(c.h / unit, 1.3f);
        EXPECT_TRUE(g.x >= c.x && g.y >= c.y && g.x + g.w <= c.x + c.w && g.y + g.h <= c.y + c.h);
        EXPECT_GT(items[0].closeGlyphPx, 0.3f * c.h);
        EXPECT_TRUE(c.x + c.w <= view.x + view.w && c.y >= view.y) << "inside the view";
    }
}

}  // namespace
