// The ad facade: the identifiers it publishes, its banner dispatch and the duplicate ad object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.hpp"

namespace {

using namespace gametest;
using sim::AdKind;
using sim::BannerDims;
using sim::CallType;
using sim::NetworkId;
using sim::ScreenPosition;
using Pos = VelqorAds::BannerPosition;

// Drives the ad facade inside a running game whose ad networks are simulated, then checks the
// calls they recorded and the banners on screen. A plain banner request goes to the first network
// and a mediation request to the second, and each must clear the other's banner away. Taking the
// calls or the log empties it, so tests drain both before the step they measure. Loads need game
// time: a banner shows only after the game has run on. The facade's instance and identifiers are
// static, so the last two tests build their own game to control when the ad object appears.
struct AdsFacade : ::testing::Test {
    Game game;
    VelqorAds* ads = nullptr;

    // Starting the game makes calls and log lines of its own; draining them lets a test count only
    // what it causes. If the assertion fails, the test body is not run, so ads is not null there.
    void SetUp() override {
        game.startWithAdObject();
        ads = VelqorAds::instance;
        ASSERT_NE(ads, nullptr);
        platform::Log::take();
        game.sims.takeCalls();
    }

    // Covers both networks, so a size of 1 also proves that the other network's banner is gone.
    std::vector<sim::ShowingAd> banners() const { return showingOf(game.sims, AdKind::Banner); }

    // The index of the first call matching, or -1.
    static int indexOf(const std::vector<sim::AdCall>& calls, NetworkId n, CallType t) {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].network == n && calls[i].type == t && calls[i].kind == AdKind::Banner)
                return static_cast<int>(i);
        return -1;
    }
};

// The identifiers are read through the class, not the object, and must be filled in by the time
// the game has started.
TEST_F(AdsFacade, PublishesTheAndroidIdentifiersAndBecomesTheInstance) {
    EXPECT_EQ(VelqorAds::app_id, "app");
    EXPECT_EQ(VelqorAds::banner_id, "banner");
    EXPECT_EQ(VelqorAds::interstatial_id, "interstitial");
    EXPECT_EQ(VelqorAds::rewarded_id, "rewarded");
    EXPECT_EQ(VelqorAds::fb_banner_id, "fb-banner");
    EXPECT_EQ(VelqorAds::fb_interstatial_id, "fb-interstitial");
    EXPECT_EQ(VelqorAds::fb_rewarded_id, "fb-rewarded");
    EXPECT_EQ(VelqorAds::vidlo_ad_id, "video-game");
    EXPECT_TRUE(ads->gameObject().kept());
    game.engine.loadSceneNow("LoadingScene");
    EXPECT_EQ(VelqorAds::instance, ads);  // survives scene loads
}

// One row of the dispatch table: the position asked for, then the place and size the network must
// be given.
struct BannerCase {
    Pos pos;
    ScreenPosition where;
    BannerDims size;
};

TEST_F(AdsFacade, ShowBannerDispatchesEachPositionToItsSizeAndPlace) {
    // The size is what tells some positions apart: TopSmart and TopCcenter both land on
    // ScreenPosition::Top, one smart and the other 320 by 50. The two bottom ones pair up the same
    // way.
    const BannerDims smart{0, 50, true}, standard{320, 50, false};
    const BannerCase cases[] = {
        {Pos::TopSmart, ScreenPosition::Top, smart},
        {Pos::BottomSmart, ScreenPosition::Bottom, smart},
        {Pos::TopLeft, ScreenPosition::TopLeft, standard},
        {Pos::TopCcenter, ScreenPosition::Top, standard},  // centred at the top, not full width
        {Pos::TopRight, ScreenPosition::TopRight, standard},
        {Pos::BottomLeft, ScreenPosition::BottomLeft, standard},
        {Pos::BottomRight, ScreenPosition::BottomRight, standard},
        {Pos::BottomCenter, ScreenPosition::Bottom, standard},
    };
    // The rows run on one game without a reset, so each banner replaces the one from the row
    // before.
    for (const BannerCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pos));
        ads->ShowBanner(c.pos);
        auto calls = game.sims.takeCalls();
        auto creates = callsOf(calls, NetworkId::First, CallType::Create, AdKind::Banner);
        ASSERT_EQ(creates.size(), 1u);
        EXPECT_EQ(creates[0].id, "banner");
        EXPECT_EQ(creates[0].position, c.where);
        EXPECT_EQ(creates[0].size, c.size);
        auto loads = callsOf(calls, NetworkId::First, CallType::Load, AdKind::Banner);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_FALSE(loads[0].childDirected);  // an empty request
        EXPECT_EQ(callsOf(calls, NetworkId::First, CallType::Hide, AdKind::Banner).size(),
                  1u);                   // the one before
        EXPECT_TRUE(banners().empty());  // shows only once loaded
        // Long enough for the simulated load to finish; the place and size are then checked again
        // on the banner actually showing.
        game.h.run(0.6);
        auto shown = banners();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].position, c.where);
        EXPECT_EQ(shown[0].size, c.size);
    }
}

TEST_F(AdsFacade, TheSameBannerTwiceReplacesTheFirstAndLeavesOneOnScreen) {
    ads->ShowBanner(Pos::TopRight);
    game.h.run(0.6);
    const auto first = banners();
    ASSERT_EQ(first.size(), 1u);
    game.sims.takeCalls();
    ads->ShowBanner(Pos::TopRight);
    auto calls = game.sims.takeCalls();
    EXPECT_EQ(callsOf(calls, NetworkId::First, CallType::Hide, AdKind::Banner).size(), 1u);
    EXPECT_EQ(callsOf(calls, NetworkId::First, CallType::Create, AdKind::Banner).size(), 1u);
    EXPECT_TRUE(banners().empty());  // the old one is hidden, the new one still loading
    game.h.run(0.6);
    auto now = banners();
    ASSERT_EQ(now.size(), 1u);
    // Place and size are the same for both requests, so only the id shows that the banner on
    // screen is the new one.
    EXPECT_NE(now[0].id, first[0].id);
}

TEST_F(AdsFacade, AnOutOfRangePositionStillRemovesTheSecondNetworksBannerThenLogsDefault) {
    for (int value : {8, -1, 100}) {
        SCOPED_TRACE(value);
        // Put up afresh in each pass, because the pass before ended with an empty screen.
        ads->Show_Mediation_Banner(Pos::TopSmart);
        game.h.run(0.6);
        ASSERT_EQ(banners().size(), 1u);
        ASSERT_EQ(banners()[0].network, NetworkId::Second);
        game.sims.takeCalls();
        platform::Log::take();
        // The cast passes a number that ShowBanner has no banner for. The second network's banner
        // is destroyed before the position is looked at, while the first network gets neither a
        // Hide nor a Create, so the screen ends up empty.
        ads->ShowBanner(static_cast<Pos>(value));
        auto calls = game.sims.takeCalls();
        EXPECT_EQ(callsOf(calls, NetworkId::Second, CallType::Destroy, AdKind::Banner).size(), 1u);
        EXPECT_EQ(callsOf(calls, NetworkId::First, CallType::Create, AdKind::Banner).size(), 0u);
        EXPECT_EQ(callsOf(calls, NetworkId::First, CallType::Hide, AdKind::Banner).size(), 0u);
        EXPECT_EQ(platform::Log::take(), (std::vector<std::string>{"Default Banner"}));
        EXPECT_TRUE(banners().empty());
    }
}

TEST_F(AdsFacade, ABannerRequestDisposesTheSecondNetworksBannerBeforeMakingTheNewOne) {
    ads->Show_Mediation_Banner(Pos::BottomSmart);
    game.h.run(0.6);
    game.sims.takeCalls();
    ads->ShowBanner(Pos::BottomLeft);
    auto calls = game.sims.takeCalls();
    int disposed = indexOf(calls, NetworkId::Second, CallType::Destroy);
    int created = indexOf(calls, NetworkId::First, CallType::Create);
    // Both indices must be checked before they are compared: a missing Destroy gives -1, which
    // would pass as earlier than the Create.
    ASSERT_GE(disposed, 0);
    ASSERT_GE(created, 0);
    EXPECT_LT(disposed, created);
    EXPECT_TRUE(banners().empty());
    game.h.run(0.6);
    ASSERT_EQ(banners().size(), 1u);
    EXPECT_EQ(banners()[0].network, NetworkId::First);
}

TEST_F(AdsFacade, AMediationBannerHidesTheFirstNetworksAndShowsOnceLoaded) {
    for (Pos pos : {Pos::TopSmart, Pos::BottomSmart}) {
        SCOPED_TRACE(static_cast<int>(pos));
        // On the second pass the mediation banner of the first pass is still up, and this request
        // replaces it, so both passes start with only the first network's banner.
        ads->ShowBanner(Pos::TopLeft);
        game.h.run(0.6);
        // Drained here so that the count of "Banner loaded." below covers the mediation banner
        // alone.
        platform::Log::take();
        ads->Show_Mediation_Banner(pos);
        EXPECT_TRUE(banners().empty());
        game.h.run(0.6);
        auto shown = banners();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].network, NetworkId::Second);
        EXPECT_EQ(shown[0].position, pos == Pos::TopSmart ? ScreenPosition::Top : ScreenPosition::Bottom);
        EXPECT_EQ(count(platform::Log::take(), "Banner loaded."), 1);
    }
}

TEST_F(AdsFacade, AMediationBannerAtACornerHidesTheFirstNetworksAndShowsNothing) {
    ads->ShowBanner(Pos::TopLeft);
    game.h.run(0.6);
    ASSERT_EQ(banners().size(), 1u);
    platform::Log::take();
    game.sims.takeCalls();
    // The first network's banner is hidden before the position is looked at, so a corner, which
    // has no mediation banner, still costs the one on screen.
    ads->Show_Mediation_Banner(Pos::TopLeft);
    EXPECT_EQ(platform::Log::take(), (std::vector<std::string>{"Default Mediation Banner"}));
    auto calls = game.sims.takeCalls();
    EXPECT_EQ(callsOf(calls, NetworkId::First, CallType::Hide, AdKind::Banner).size(), 1u);
    EXPECT_EQ(callsOf(calls, NetworkId::Second, CallType::Create, AdKind::Banner).size(), 0u);
    // Waits out a load time, so that a banner requested by mistake would have had time to show.
    game.h.run(0.6);
    EXPECT_TRUE(banners().empty());
}

TEST_F(AdsFacade, DefaultHideRemovesTheSecondNetworksBannerThenHidesTheFirsts) {
    ads->Show_Mediation_Banner(Pos::TopSmart);
    game.h.run(0.6);
    game.sims.takeCalls();
    // The two networks are cleared differently: the second's banner is destroyed, while the
    // first's is only hidden. The Hide is sent even though this test never asked the first network
    // for a banner.
    ads->Default_Hide_Banner();
    auto calls = game.sims.takeCalls();
    int disposed = indexOf(calls, NetworkId::Second, CallType::Destroy);
    int hidden = indexOf(calls, NetworkId::First, CallType::Hide);
    ASSERT_GE(disposed, 0);
    ASSERT_GE(hidden, 0);
    EXPECT_LT(disposed, hidden);
    EXPECT_TRUE(banners().empty());
}

TEST(AdsFacadeBeforeTheMenu, RequestsWithoutAnAdObjectAreIgnored) {
    Game game;
    // Starting in this scene instead of the menu leaves the game without an ad object, so the
    // static requests find no instance and must return without calling a network.
    game.engine.loadSceneNow("2shopping");
    game.h.run(1.0);
    VelqorAds::RequestBanner(Pos::TopLeft);
    VelqorAds::RequestInterstitial();
    EXPECT_EQ(VelqorAds::instance, nullptr);
    EXPECT_TRUE(game.sims.takeCalls().empty());
    EXPECT_TRUE(VelqorAds::app_id.empty());
}

TEST(AdsFacadeOnTheMenu, ASecondVisitsAdObjectDestroysItselfAndLeavesTheFirstAlone) {
    Game game;
    game.engine.settings().SetInt("Consent_Accepted", 1);
    game.startAtMenu();
    game.h.run(2.5);  // the menu's banner is up
    // Remembers the first visit's objects and banner, to compare with after the second visit.
    VelqorAds* first = VelqorAds::instance;
    AdsManager* manager = AdsManager::instance;
    const auto interstitial = AdsManager::interstitial;
    const auto banner = showingOf(game.sims, AdKind::Banner);
    ASSERT_EQ(banner.size(), 1u);
    game.sims.takeCalls();

    // Static, and set before the loading scene starts, since it selects the scene to go on to; 0
    // leads to 0MainScene.
    LoadingScene::SceneNumber = 0;
    game.engine.loadSceneNow("LoadingScene");
    ASSERT_TRUE(game.runUntilScene("0MainScene", 4.0));
    game.h.run(0.5);  // the copy has been activated

    EXPECT_EQ(VelqorAds::instance, first);
    EXPECT_EQ(AdsManager::instance, manager);
    EXPECT_EQ(AdsManager::interstitial, interstitial);
    int managers = 0;
    // A destroyed object can still be in the world's list, so those are skipped; what is left must
    // be the first visit's manager alone.
    for (eng::GameObject* o : game.engine.world().objects())
        if (!o->destroyed() && o->get<AdsManager>()) ++managers;
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(showingOf(game.sims, AdKind::Banner), banner);
    auto calls = game.sims.takeCalls();
    // The copy must go before it does any work: no second initialization and no new interstitial.
    EXPECT_TRUE(callsOf(calls, NetworkId::First, CallType::Initialize, AdKind::None).empty());
    EXPECT_TRUE(callsOf(calls, NetworkId::First, CallType::Create, AdKind::Interstitial).empty());
    // 2.3 s after the visit began the menu asks again, through the first ad object.
    game.h.run(2.0);
    // The visit is now at least 0.5 + 2.0 = 2.5 s old, past the 2.3 s mark. Exactly one Create
    // means that the menu's request was answered once, not by two ad objects.
    EXPECT_EQ(callsOf(game.sims.takeCalls(), NetworkId::First, CallType::Create, AdKind::Banner).size(), 1u);
}

}  // namespace
