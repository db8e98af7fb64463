// The three simulated networks as one object: the call log, what is showing, closing across networks.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adnet_test_support.hpp"
#include "platform/adnet/sim/sim_ad_networks.hpp"

namespace {

using namespace platform::adnet;
using sim::AdKind;
using sim::NetworkId;
using sim::SimAdNetworks;
using Lines = std::vector<std::string>;

// The requests of a manager's start step and a first banner, as the call log reports them.
TEST(SimAdNetworksCalls, LogRecordsEveryRequestWithItsIdentifiersAndFlags) {
    SimAdNetworks nets;
    nets.first().initialize("app-1");
    nets.video().initialize("game-1", false);
    auto inter = nets.first().createInterstitial("inter-1");
    inter->loadAd(net1::AdRequest{});
    // The rewarded video is not created by the caller: it is one shared object and its identifier
    // comes with the load. So the log holds a load line for "reward-1" but no create line.
    nets.first().rewardBasedVideo().loadAd(
        net1::AdRequest::Builder().tagForChildDirectedTreatment(true).build(), "reward-1");
    net2::Host host;
    auto secondInter = nets.second().createInterstitial("second-inter-1");
    secondInter->registerWith(host);
    secondInter->load();
    auto banner = nets.first().createBanner("banner-1", net1::AdSize::banner(), net1::AdPosition::TopLeft);
    banner->loadAd(net1::AdRequest{});
    banner->hide();
    // The identifier "banner-1" is used a second time on purpose of the log: both creations are
    // recorded, told apart by size and position, and neither replaces the other's line.
    auto smart = nets.first().createBanner("banner-1", net1::AdSize::smartBanner(), net1::AdPosition::Bottom);
    auto secondBanner = nets.second().createAdView("second-banner-1", net2::BannerSize::Height50);
    secondBanner->show(net2::BannerSide::Bottom);
    secondBanner->dispose();
    // Both answers are thrown away. The calls are here so that a log which also recorded queries
    // would end with extra lines after the destroy and fail the comparison below.
    inter->isLoaded();  // queries are not requests
    nets.video().isReady("video");

    // Fifteen requests went to three networks and fifteen lines come back in the order of the
    // calls, not grouped by network. This holds only while the networks write to one common log.
    // takeCalls() also empties that log, which the next checks rely on.
    EXPECT_EQ(sim::describe(nets.takeCalls()), (Lines{
                                                   R"(first initialize "app-1")",
                                                   R"(video initialize "game-1")",
                                                   R"(first create interstitial "inter-1")",
                                                   R"(first load interstitial "inter-1")",
                                                   R"(first load rewarded-video "reward-1" child-directed)",
                                                   R"(second create interstitial "second-inter-1")",
                                                   R"(second register interstitial "second-inter-1")",
                                                   R"(second load interstitial "second-inter-1")",
                                                   R"(first create banner "banner-1" 320x50 top-left)",
                                                   R"(first load banner "banner-1")",
                                                   R"(first hide banner "banner-1")",
                                                   R"(first create banner "banner-1" full-width x50 bottom)",
                                                   R"(second create banner "second-banner-1" full-width x50)",
                                                   R"(second show banner "second-banner-1" bottom)",
                                                   R"(second destroy banner "second-banner-1")",
                                               }));
    EXPECT_TRUE(nets.takeCalls().empty()) << "calls since the last read only";
    // After the log has been emptied, one new request must give a count of 1, not 16.
    nets.first().initialize("app-1");
    EXPECT_EQ(nets.takeCalls().size(), 1u);
}

TEST(SimAdNetworksCalls, TypedFieldsMatchTheDescription) {
    SimAdNetworks nets;
    // The returned banner handle is dropped at once and nothing is loaded. The creation alone has
    // to produce the entry.
    nets.first().createBanner("b", net1::AdSize::banner(), net1::AdPosition::BottomRight);
    const auto calls = nets.takeCalls();
    // This must stop the test, not just report, because calls[0] below would read past the end of
    // an empty vector.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].network, NetworkId::First);
    EXPECT_EQ(calls[0].type, sim::CallType::Create);
    EXPECT_EQ(calls[0].kind, AdKind::Banner);
    EXPECT_EQ(calls[0].id, "b");
    EXPECT_EQ(calls[0].position, sim::ScreenPosition::BottomRight);
    EXPECT_EQ(calls[0].size, (sim::BannerDims{320, 50, false}));
}

// One of each network on screen, closed through the bundle by what showing() reported.
TEST(SimAdNetworksShowing, ListsEveryNetworkAndClosesThroughIt) {
    SimAdNetworks nets;
    adnet_test::Net1Recorder firstEvents;
    adnet_test::Net2Recorder secondEvents;
    std::vector<std::string> videoResults;
    net2::Host host;

    nets.video().initialize("game", false);
    auto banner = nets.first().createBanner("banner", net1::AdSize::banner(), net1::AdPosition::TopRight);
    banner->loadAd(net1::AdRequest{});
    auto inter = nets.first().createInterstitial("inter");
    // The subscription is declared after the recorder, so at the end of the test it is destroyed
    // first and the recorder no longer receives events when it goes.
    net1::Subscription sub = inter->subscribe(firstEvents.listener());
    inter->loadAd(net1::AdRequest{});
    auto secondInter = nets.second().createInterstitial("second-inter");
    secondInter->registerWith(host);
    secondInter->setCallbacks(secondEvents.callbacks());
    secondInter->load();
    // One simulated second covers the load time of the default behaviour, so the shows below find
    // their ads ready. The banner needs no show: its completed load puts it on screen.
    nets.step(1.0);
    host.update();

    inter->show();
    secondInter->show();
    nets.video().placementContent("video")->show(
        [&](video::ShowResult r) { videoResults.push_back(adnet_test::name(r)); });
    // The three shows were made without a step in between, yet all three ads must be listed
    // already: what is on screen changes with the call, while the events follow at a later step.
    // With the banner that makes four entries.
    const std::vector<sim::ShowingAd> shown = nets.showing();
    EXPECT_EQ(shown.size(), 4u);
    std::vector<std::string> described;
    for (const auto& ad : shown) described.push_back(sim::describe(ad));
    EXPECT_EQ(described, (Lines{
                             R"(first banner "banner" 320x50 top-right)",
                             R"(first interstitial "inter" full-screen)",
                             R"(second interstitial "second-inter" full-screen)",
                             R"(video video "video" full-screen)",
                         }));

    // The loop runs over the list taken earlier, not over a fresh showing(), so closing an ad does
    // not disturb the iteration. Banners are left out because they are hidden or destroyed, not
    // closed.
    for (const auto& ad : shown) {
        if (ad.kind != AdKind::Banner) {
            EXPECT_TRUE(nets.close(ad));
        }
    }
    // No time passes in a step of zero seconds, but it delivers the events of the closes just
    // made.
    nets.step(0.0);
    host.update();
    EXPECT_EQ(nets.showing().size(), 1u) << "the banner stays";
    // The banner has loaded as well, but only the interstitial was given this listener, hence a
    // single "loaded".
    EXPECT_EQ(firstEvents.take(), (Lines{"loaded", "opening", "closed"}));
    EXPECT_EQ(secondEvents.take(), (Lines{"loaded", "impression", "closed", "activity destroyed"}));
    // The video was closed with no playing time behind it, so its result is "skipped". Left to run
    // to its end, as in the autoplay test below, it reports "finished".
    EXPECT_EQ(videoResults, Lines{"skipped"});
}

// The window reads the fingerprint every frame instead of the list: it must change exactly when the list
// does (an ad comes, goes, moves to the other side), on every network, and stay put otherwise.
TEST(SimAdNetworksShowing, TheFingerprintChangesExactlyWhenWhatIsShowingChanges) {
    SimAdNetworks nets;
    net2::Host host;
    nets.video().initialize("game", false);
    auto banner = nets.first().createBanner("banner", net1::AdSize::banner(), net1::AdPosition::TopRight);
    auto inter = nets.first().createInterstitial("inter");
    auto secondBanner = nets.second().createAdView("second-banner", net2::BannerSize::Height50);
    auto secondInter = nets.second().createInterstitial("second-inter");
    secondInter->registerWith(host);
    // The baseline is taken before any load is asked for. From here on each step is compared with
    // the one before it, not with this start.
    std::vector<sim::ShowingAd> lastList = nets.showing();
    std::uint64_t lastPrint = nets.shownFingerprint();
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // The steps build on one another and must stay in this order. Of the sixteen, eleven change
    // the list. The others repeat a request, ask for loads or advance with nothing new, and
    // closing the full-screen ads and delivering those closes make one change between them.
    const Step steps[] = {
        {"loads asked",
         [&] {
             banner->loadAd(net1::AdRequest{}), inter->loadAd(net1::AdRequest{}), secondBanner->load(),
                 secondInter->load();
         }},
        {"loads done: the first banner shows", [&] { nets.step(1.0), host.update(); }},
        {"a second advance, nothing new", [&] { nets.step(1.0), host.update(); }},
        {"the banner hidden", [&] { banner->hide(); }},
        {"hidden again", [&] { banner->hide(); }},
        {"shown again", [&] { banner->show(); }},
        {"the second network's banner at the bottom", [&] { secondBanner->show(net2::BannerSide::Bottom); }},
        {"the same again", [&] { secondBanner->show(net2::BannerSide::Bottom); }},
        {"moved to the top", [&] { secondBanner->show(net2::BannerSide::Top); }},
        {"an interstitial", [&] { inter->show(); }},
        {"the second network's interstitial", [&] { secondInter->show(); }},
        {"a video", [&] { nets.video().placementContent("video")->show([](video::ShowResult) {}); }},
        {"everything full-screen closed",
         [&] {
             for (const sim::ShowingAd& ad : nets.showing())
                 if (ad.kind != AdKind::Banner) nets.close(ad);
         }},
        {"the closes delivered", [&] { nets.step(0.0), host.update(); }},
        {"the first banner destroyed", [&] { banner->destroy(); }},
        {"the second banner disposed", [&] { secondBanner->dispose(); }},
    };
    // Without this count the loop would also pass if nothing ever appeared, since an unchanged
    // list and an unchanged fingerprint agree too.
    int changes = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        const std::vector<sim::ShowingAd> list = nets.showing();
        const std::uint64_t print = nets.shownFingerprint();
        // The comparison works both ways: a fingerprint that changes under an equal list fails,
        // and so does one that misses a change.
        EXPECT_EQ(print != lastPrint, list != lastList);
        EXPECT_EQ(print, nets.shownFingerprint()) << "reading it changes nothing";
        changes += list != lastList ? 1 : 0;
        lastList = list;
        lastPrint = print;
    }
    EXPECT_TRUE(lastList.empty());
    // Came: the first banner, again, the second banner, at the top, three full-screen ads; went: the
    // banner, the full-screen ads, both banners.
    EXPECT_EQ(changes, 11);
}

// The headless autoplay: full-screen ads that close themselves, and a step that leaves nothing in flight.
TEST(SimAdNetworksShowing, AutoCloseConfiguredForEveryNetwork) {
    sim::SimAdConfig config;
    // The same closing time is written into all three behaviours in place. It has to happen before
    // the networks are built from the configuration on the next line.
    for (sim::Behaviour* b : {&config.first, &config.second, &config.video}) b->autoCloseAfter = 3.0;
    SimAdNetworks nets(config);
    nets.video().initialize("game", false);
    auto inter = nets.first().createInterstitial("inter");
    inter->loadAd(net1::AdRequest{});
    net2::Host host;
    auto secondVideo = nets.second().createRewardedVideo("second-video");
    secondVideo->registerWith(host);
    secondVideo->load();
    nets.step(1.0);
    std::vector<std::string> results;
    inter->show();
    secondVideo->show();
    nets.video().placementContent("rewardedVideo")->show([&](video::ShowResult r) {
        results.push_back(adnet_test::name(r));
    });
    EXPECT_EQ(nets.showing().size(), 3u);
    // 180 frames of 1/60 second add up to the 3.0 seconds of autoCloseAfter. One frame fewer would
    // reach only about 2.98 seconds, before the ads are due to close. The second network's video
    // leaves the screen too, although host.update() is not called here.
    for (int frame = 0; frame < 180; ++frame) nets.step(1.0 / 60.0);
    EXPECT_TRUE(nets.showing().empty());
    // No extra step follows the loop, so the result must have been handed over by its last frame.
    EXPECT_EQ(results, Lines{"finished"});
}

}  // namespace
