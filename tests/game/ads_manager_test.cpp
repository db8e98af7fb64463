// The ad network manager: its start, the load / show / reload / retry rules of each network, the
// rewarded video, the second network's banner and interstitial, and the fall-back chain.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game_fixture.hpp"

namespace {

using namespace gametest;
using sim::AdKind;
using sim::CallType;
using sim::NetworkId;
using sim::Outcome;
using Pos = VelqorAds::BannerPosition;

// Arguments run first, second, video, and all three have the same type, so a swapped pair compiles
// without complaint. An outcome applies to the whole simulated network, and the remaining settings
// keep their SimAdConfig defaults.
sim::SimAdConfig config(Outcome first, Outcome second, Outcome video) {
    sim::SimAdConfig c;
    c.first.outcome = first;
    c.second.outcome = second;
    c.video.outcome = video;
    return c;
}

struct TimedCall {
    double time;
    sim::AdCall call;
};

// Runs `seconds` frame by frame, noting when each call to the networks was made.
std::vector<TimedCall> record(Game& game, double seconds) {
    // Calls still queued from before this function are stamped with the time of its first frame.
    // Tests therefore drain takeCalls() beforehand, or make their request just before recording on
    // purpose so that it is counted.
    std::vector<TimedCall> out;
    const double end = game.engine.time() + seconds;
    // The small margin absorbs rounding in the summed frame times. Without it, a clock that ends a
    // hair below the target would run one frame too many.
    while (game.engine.time() < end - 1e-9) {
        game.h.frames(1);
        // The time is read after the frame has run, so a call carries the end of its frame and can
        // be up to one frame late. The tolerances in the tests allow for this.
        for (sim::AdCall& c : game.sims.takeCalls()) out.push_back({game.engine.time(), std::move(c)});
    }
    return out;
}

// Keeps the order in which the calls were made, so subtracting neighbouring entries gives the gap
// between two attempts.
std::vector<double> timesOf(const std::vector<TimedCall>& calls, NetworkId n, CallType t, AdKind k) {
    std::vector<double> out;
    for (const TimedCall& c : calls)
        if (c.call.network == n && c.call.type == t && c.call.kind == k) out.push_back(c.time);
    return out;
}

std::vector<std::string> described(const std::vector<sim::AdCall>& calls) {
    return sim::describe(calls);
}

TEST(AdsManager, StartsTheNetworksAndLoadsTheFirstAdsInOrder) {
    Game game;
    // With a wait of 0.0 the object is awake but its start step has not run. That makes it
    // possible to look at the state before the start and then at the start frame by itself.
    game.startWithAdObject(0.0);
    EXPECT_TRUE(game.sims.takeCalls().empty());  // nothing before the start step
    game.h.frames(1);
    // The whole list is compared, so an additional call, a missing one or a changed order fails
    // the test. The banner's hide has to come after its load, since it is fetched in advance and
    // must not appear by itself.
    EXPECT_EQ(described(game.sims.takeCalls()), (std::vector<std::string>{
                                                    "first initialize \"app\"",
                                                    "video initialize \"video-game\"",
                                                    "first create interstitial \"interstitial\"",
                                                    "first load interstitial \"interstitial\"",
                                                    "second create interstitial \"fb-interstitial\"",
                                                    "second register interstitial \"fb-interstitial\"",
                                                    "second load interstitial \"fb-interstitial\"",
                                                    "first create banner \"banner\" 320x50 top-left",
                                                    "first load banner \"banner\"",
                                                    "first hide banner \"banner\"",
                                                }));
    // Compares addresses: the manager has to use the network's own rewarded video object, because
    // its events and its loaded state are read from there.
    EXPECT_EQ(AdsManager::rewardBasedVideo, &game.sims.first().rewardBasedVideo());
    EXPECT_TRUE(AdsManager::instance->gameObject().kept());
    game.h.run(1.0);
    // The banner loaded in advance stays hidden; both interstitials are ready.
    EXPECT_TRUE(showingOf(game.sims, AdKind::Banner).empty());
    EXPECT_TRUE(AdsManager::interstitial->isLoaded());
    // This flag follows the second network's interstitial, while the line above asks the first
    // network's ad object directly.
    EXPECT_TRUE(AdsManager::instance->isLoaded);
    auto lines = platform::Log::take();
    EXPECT_EQ(count(lines, "HandleAdLoaded event received"), 1);
    EXPECT_EQ(count(lines, "Interstitial ad loaded."), 1);
}

// The instance already exists once the object is awake, so each request can be called, but no ad
// has been created yet. The requests must cope with that without calling a network or writing to
// the log.
TEST(AdsManager, RequestsBeforeTheStartStepFindNothingAndDoNothing) {
    Game game;
    game.startWithAdObject(0.0);  // awake, not started
    VelqorAds& ads = *VelqorAds::instance;
    ads.Hide_Banner();
    ads.Show_Interstatial();
    ads.Show_Rewarded_Video();
    ads.Show_Mediation_Interstatial();
    ads.Show_Vidlo_video_Ad();
    EXPECT_TRUE(game.sims.takeCalls().empty());
    EXPECT_TRUE(platform::Log::take().empty());
}

TEST(AdsManager, AnInterstitialThatIsNotLoadedIsNotShownAndNothingIsReloaded) {
    Game game;
    game.startWithAdObject(0.0);
    game.h.frames(1);  // started; the first load is still under way
    game.sims.takeCalls();
    platform::Log::take();
    VelqorAds::instance->Show_Interstatial();
    EXPECT_TRUE(game.sims.takeCalls().empty());
    // A reload is scheduled by name, so a pending one would not show up among the network calls
    // yet. Asking for the invocation by name catches a reload that would otherwise come later.
    EXPECT_FALSE(AdsManager::instance->IsInvoking("Load_Interstitial"));
    EXPECT_TRUE(platform::Log::take().empty());
}

TEST(AdsManager, AShownInterstitialIsReplacedOneSecondLater) {
    Game game;
    game.startWithAdObject();
    game.sims.takeCalls();
    const double shownAt = game.engine.time();
    VelqorAds::instance->Show_Interstatial();
    // Two seconds cover the one second wait and the half-second load, leaving about half a second
    // to spare, so the replacement is ready when it is checked below. The show made just before
    // lands in the first recorded frame.
    auto calls = record(game, 2.0);
    auto shows = timesOf(calls, NetworkId::First, CallType::Show, AdKind::Interstitial);
    ASSERT_EQ(shows.size(), 1u);
    auto creates = timesOf(calls, NetworkId::First, CallType::Create, AdKind::Interstitial);
    ASSERT_EQ(creates.size(), 1u);
    // One and a half frames, 0.025 s, allow for the delayed call being run at a frame boundary and
    // stamped at that frame's end.
    EXPECT_NEAR(creates[0] - shownAt, 1.0, 1.5 / 60.0);
    ASSERT_EQ(showingOf(game.sims, AdKind::Interstitial).size(), 1u);
    auto lines = platform::Log::take();
    EXPECT_EQ(count(lines, "HandleAdOpened event received"), 1);
    EXPECT_TRUE(AdsManager::interstitial->isLoaded());  // the replacement
    // The replaced one still reports its close and its click.
    auto shown = showingOf(game.sims, AdKind::Interstitial)[0];
    // By now the manager's static pointer refers to the replacement, so these events come from an
    // ad it no longer holds as current. Its handlers must stay connected until it closes.
    game.sims.click(shown);
    game.sims.close(shown);
    game.h.frames(2);
    lines = platform::Log::take();
    EXPECT_EQ(count(lines, "HandleAdLeavingApplication event received"), 1);
    EXPECT_EQ(count(lines, "HandleAdClosed event received"), 1);
}

struct RetryCase {
    NetworkId network;
    const char* failureLine;
};

// The texts must match what the manager logs character for character, and the last part is the
// reason given by the simulated network.
const RetryCase kRetryCases[] = {
    {NetworkId::First, "HandleFailedToReceiveAd event received with message: No fill"},
    {NetworkId::Second, "Interstitial ad failed to load with error: No fill"},
};

TEST(AdsManager, OnlineAFailingInterstitialIsTriedAgainEveryFiveSeconds) {
    for (const RetryCase& c : kRetryCases) {
        SCOPED_TRACE(sim::name(c.network));
        // Just the network under test is set to fail. The other one fills, so its retries cannot
        // be mistaken for those being measured.
        Game game(config(c.network == NetworkId::First ? Outcome::NoFill : Outcome::Fill,
                         c.network == NetworkId::Second ? Outcome::NoFill : Outcome::Fill, Outcome::Fill));
        game.startWithAdObject(0.0);
        // Attempts fall at about 0, 5.5, 11 and 16.5 s, and the last fails near 17 s. A window of
        // 18 s therefore holds four attempts with their four failures, and ends well before a
        // fifth at 22 s.
        auto calls = record(game, 18.0);
        auto attempts = timesOf(calls, c.network, CallType::Create, AdKind::Interstitial);
        ASSERT_EQ(attempts.size(), 4u);
        // Each attempt fails after the network's half-second, and the next comes 5 s after the failure.
        for (std::size_t i = 1; i < attempts.size(); ++i)
            EXPECT_NEAR(attempts[i] - attempts[i - 1], 5.5, 2.0 / 60.0);
        EXPECT_EQ(count(platform::Log::take(), c.failureLine), 4);
    }
}

TEST(AdsManager, OfflineAtTheMomentOfAFailureTheInterstitialIsNeverRequestedAgain) {
    for (const RetryCase& c : kRetryCases) {
        SCOPED_TRACE(sim::name(c.network));
        Game game(config(c.network == NetworkId::First ? Outcome::NoFill : Outcome::Fill,
                         c.network == NetworkId::Second ? Outcome::NoFill : Outcome::Fill, Outcome::Fill));
        game.startWithAdObject(0.0);
        game.h.frames(1);               // the loads are requested while online...
        game.sims.setReachable(false);  // ...and fail once the connection has gone
        game.sims.takeCalls();
        // If retries were still running, they would come every 5.5 s and about five would fit into
        // these 30 s. The log still says "No fill" because the outcome was settled when the ad was
        // requested, before the connection went.
        auto calls = record(game, 30.0);
        EXPECT_TRUE(timesOf(calls, c.network, CallType::Create, AdKind::Interstitial).empty());
        EXPECT_EQ(count(platform::Log::take(), c.failureLine), 1);
        EXPECT_FALSE(AdsManager::instance->IsInvoking(c.network == NetworkId::First ? "Load_Interstitial"
                                                                                    : "FB_LoadInterstitial"));
    }
}

TEST(AdsManager, OfflineFromTheStartEveryNetworkFailsOnceAndStaysQuiet) {
    Game game;
    game.sims.setReachable(false);
    game.startWithAdObject(0.0);
    game.h.frames(1);
    game.sims.takeCalls();
    // The start frame's own requests were drained above, so whatever is recorded here is a retry.
    // Twenty seconds is long enough for several at the usual interval.
    auto calls = record(game, 20.0);
    for (const TimedCall& t : calls) ADD_FAILURE() << "unexpected " << sim::describe(t.call);
    auto lines = platform::Log::take();
    EXPECT_EQ(count(lines, "HandleFailedToReceiveAd event received with message: Network Error"), 1);
    EXPECT_EQ(count(lines, "Interstitial ad failed to load with error: Network Error"), 1);
}

TEST(AdsManager, ARewardedVideoRequestIsChildDirectedAndAFailureIsRequestedAgainAtOnce) {
    Game game(config(Outcome::NoFill, Outcome::Fill, Outcome::Fill));
    game.startWithAdObject();
    game.sims.setReachable(false);  // no connection check: the rewarded video is asked for regardless
    game.sims.takeCalls();
    platform::Log::take();
    AdsManager::instance->Load_RewardBasedVideo();
    // Both calls send a request, so two are under way from here on. Were the handlers attached
    // twice, each failure would be handled twice and the number of requests would keep growing.
    AdsManager::instance->Load_RewardBasedVideo();  // subscribes only the first time
    auto first = game.sims.takeCalls();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(sim::describe(first[0]), "first load rewarded-video \"rewarded\" child-directed");
    auto calls = record(game, 3.0);
    auto loads = timesOf(calls, NetworkId::First, CallType::Load, AdKind::RewardedVideo);
    auto failures = count(platform::Log::take(),
                          "HandleRewardBasedVideoFailedToLoad event received with message: Network Error");
    // Every failure is logged once and followed by a new request in the frame that handles it.
    EXPECT_GE(loads.size(), 4u);
    // The two requests made before recording are added to those recorded, and subtracting the
    // failures leaves the requests still unanswered. Each failure starts one new request, so that
    // number must stay between 0 and 2. With 10 recorded loads, for example, 10 to 12 failures
    // pass.
    EXPECT_GE(static_cast<int>(loads.size()) + 2 - failures, 0);
    EXPECT_LE(static_cast<int>(loads.size()) + 2 - failures, 2);
    for (const TimedCall& t : calls)
        if (t.call.kind == AdKind::RewardedVideo) {
            EXPECT_TRUE(t.call.childDirected);
        }
}

TEST(AdsManager, AShownRewardedVideoIsRequestedAgainAtOnceAndItsRewardIsOnlyLogged) {
    sim::SimAdConfig c;
    c.first.rewardAmount = 2.5;
    c.first.rewardType = "stars";
    Game game(c);
    game.startWithAdObject();
    AdsManager& m = *AdsManager::instance;
    m.Load_RewardBasedVideo();
    // A little more than the half-second a load takes. The rewarded video is not among the ads
    // requested at the start, so it has to be loaded explicitly first.
    game.h.run(0.6);
    ASSERT_TRUE(m.is_reward_loaded());
    EXPECT_EQ(count(platform::Log::take(), "HandleRewardBasedVideoLoaded event received"), 1);
    // Kept for comparison after the reward event, to prove that neither of these game values
    // changes when the reward arrives.
    const int resBefore = GameManager::Instance().res, sumBefore = GameManager::Instance().sum;
    game.sims.takeCalls();
    VelqorAds::instance->Show_Rewarded_Video();
    // No frame runs between the request and this check, so both calls must be made inside the show
    // itself, with the show first.
    EXPECT_EQ(described(game.sims.takeCalls()),
              (std::vector<std::string>{"first show rewarded-video \"rewarded\"",
                                        "first load rewarded-video \"rewarded\" child-directed"}));
    game.h.run(3.5);  // watched to the end
    auto video = showingOf(game.sims, AdKind::RewardedVideo);
    ASSERT_EQ(video.size(), 1u);
    game.sims.close(video[0]);
    game.h.frames(2);
    auto lines = platform::Log::take();
    EXPECT_EQ(count(lines, "HandleRewardBasedVideoOpened event received"), 1);
    EXPECT_EQ(count(lines, "HandleRewardBasedVideoStarted event received"), 1);
    EXPECT_EQ(count(lines, "HandleRewardBasedVideoRewarded event received for 2.5 stars"), 1);
    EXPECT_EQ(count(lines, "HandleRewardBasedVideoClosed event received"), 1);
    // The log was emptied after the first load, so this one line belongs to the video requested
    // during the show.
    EXPECT_EQ(count(lines, "HandleRewardBasedVideoLoaded event received"), 1);  // the new one
    const GameManager& after = GameManager::Instance();
    EXPECT_EQ(after.res, resBefore);
    EXPECT_EQ(after.sum, sumBefore);
}

TEST(AdsManager, ShowingARewardedVideoThatIsNotLoadedDoesNothing) {
    Game game;
    game.startWithAdObject();
    game.sims.takeCalls();
    // Starting the manager does not request a rewarded video, so there is none here. An attempt
    // must also not trigger a load, which the empty call list confirms.
    VelqorAds::instance->Show_Rewarded_Video();
    EXPECT_TRUE(game.sims.takeCalls().empty());
}

// The outcomes are listed in the order the chain tries them, second network before first, which
// differs from the argument order of config(). Keep this in mind when adding a row.
struct ChainCase {
    Outcome second, first, video;
    AdKind shownKind;  // None: nothing shown
    NetworkId shownBy;
    const char* reloadOperation;  // null: none
};

TEST(AdsManager, TheFallBackChainTriesTheSecondNetworkThenTheFirstThenTheVideoNetwork) {
    const ChainCase cases[] = {
        {Outcome::Fill, Outcome::Fill, Outcome::Fill, AdKind::Interstitial, NetworkId::Second,
         "FB_LoadInterstitial"},
        {Outcome::Fill, Outcome::NoFill, Outcome::NoFill, AdKind::Interstitial, NetworkId::Second,
         "FB_LoadInterstitial"},
        {Outcome::NoFill, Outcome::Fill, Outcome::Fill, AdKind::Interstitial, NetworkId::First,
         "Load_Interstitial"},
        {Outcome::NoFill, Outcome::NoFill, Outcome::Fill, AdKind::Video, NetworkId::Video, nullptr},
        {Outcome::NoFill, Outcome::NoFill, Outcome::NoFill, AdKind::None, NetworkId::First, nullptr},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.second)) + std::to_string(static_cast<int>(c.first)) +
                     std::to_string(static_cast<int>(c.video)));
        Game game(config(c.first, c.second, c.video));
        game.sims.setReachable(true);
        game.startWithAdObject();
        // A failed load leaves a retry pending under the same operation name as a reload after a
        // show. Clearing them means that a pending operation found below can only come from the
        // show.
        AdsManager::instance->CancelInvoke();  // the retries of failed loads are not what this looks at
        platform::Log::take();
        game.sims.takeCalls();
        VelqorAds::instance->Show_Mediation_Interstatial();
        EXPECT_TRUE(platform::Log::take().empty());  // the chain writes nothing of its own
        game.h.frames(1);
        std::vector<sim::ShowingAd> full;
        // Banners may be on screen as well, so only full-screen ads count towards what the chain
        // has shown.
        for (const sim::ShowingAd& a : game.sims.showing())
            if (a.position == sim::ScreenPosition::FullScreen) full.push_back(a);
        if (c.shownKind == AdKind::None) {
            EXPECT_TRUE(full.empty());
            EXPECT_TRUE(game.sims.takeCalls().empty());
            continue;
        }
        ASSERT_EQ(full.size(), 1u);
        EXPECT_EQ(full[0].kind, c.shownKind);
        EXPECT_EQ(full[0].network, c.shownBy);
        if (c.reloadOperation) {
            EXPECT_TRUE(AdsManager::instance->IsInvoking(c.reloadOperation));
            // The reload is due one second after the show and one frame has passed already, so 1.1
            // s includes it. Exactly one creation shows that the ad is replaced once.
            auto calls = record(game, 1.1);
            EXPECT_EQ(timesOf(calls, c.shownBy, CallType::Create, AdKind::Interstitial).size(), 1u);
        }
        if (c.shownBy == NetworkId::Second) {
            // The replacement was created at about 1 s and needs another half-second, so at
            // roughly 1.1 s the flag must still be down from the show.
            EXPECT_FALSE(AdsManager::instance->isLoaded);
        }
    }
}

TEST(AdsManager, ShowingTheSecondNetworksInterstitialDirectlyReloadsAtOnce) {
    Game game;
    game.startWithAdObject();
    game.sims.takeCalls();
    // Unlike the chain, which schedules the reload for a second later, this call creates the
    // replacement before it returns. No frame runs in between, so the second attempt below meets
    // an ad that cannot have loaded yet.
    AdsManager::instance->FB_ShowInterstitial();
    EXPECT_FALSE(AdsManager::instance->isLoaded);
    auto calls = game.sims.takeCalls();
    EXPECT_EQ(callsOf(calls, NetworkId::Second, CallType::Show, AdKind::Interstitial).size(), 1u);
    EXPECT_EQ(callsOf(calls, NetworkId::Second, CallType::Create, AdKind::Interstitial).size(), 1u);
    AdsManager::instance->FB_ShowInterstitial();  // the replacement is still loading
    EXPECT_TRUE(
        callsOf(game.sims.takeCalls(), NetworkId::Second, CallType::Show, AdKind::Interstitial).empty());
}

TEST(AdsManager, ClosingTheShownSecondNetworkInterstitialDisposesOfItNotOfItsReplacement) {
    Game game;
    game.startWithAdObject();
    AdsManager& m = *AdsManager::instance;
    VelqorAds::instance->Show_Mediation_Interstatial();
    game.h.run(1.7);  // the replacement is made after 1 s and has loaded
    ASSERT_TRUE(m.isLoaded);
    auto shown = showingOf(game.sims, AdKind::Interstitial);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].network, NetworkId::Second);
    game.sims.takeCalls();
    platform::Log::take();
    // At this point the manager's member holds the replacement while the older ad is the one on
    // screen. The close handler must destroy the ad that raised the event; destroying the current
    // member instead would lose the loaded replacement, which the checks on isLoaded and
    // interstitialAd would reveal.
    game.sims.close(shown[0]);
    game.h.frames(2);
    EXPECT_EQ(platform::Log::take(), (std::vector<std::string>{"Interstitial ad did close."}));
    EXPECT_TRUE(m.didClose);
    EXPECT_EQ(
        callsOf(game.sims.takeCalls(), NetworkId::Second, CallType::Destroy, AdKind::Interstitial).size(),
        1u);
    EXPECT_TRUE(m.isLoaded);
    EXPECT_TRUE(m.interstitialAd->isLoaded());
    VelqorAds::instance->Show_Mediation_Interstatial();  // the replacement can be shown
    game.h.frames(1);
    shown = showingOf(game.sims, AdKind::Interstitial);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].network, NetworkId::Second);
}

TEST(AdsManager, AnActivityDestroyedWithoutACloseLogsThatTheGameShouldResume) {
    Game game;
    game.startWithAdObject();
    VelqorAds::instance->Show_Mediation_Interstatial();
    game.h.frames(1);
    auto shown = showingOf(game.sims, AdKind::Interstitial);
    ASSERT_EQ(shown.size(), 1u);
    platform::Log::take();
    game.sims.second().destroyActivity(shown[0].id);
    // Two frames give the events time to be handed over to the game. The impression belongs to the
    // show but is delivered after the log was emptied, which is why it comes first in the expected
    // lines.
    game.h.frames(2);
    auto lines = platform::Log::take();
    EXPECT_EQ(lines, (std::vector<std::string>{"Interstitial ad logged impression.",
                                               "Interstitial activity destroyed without being closed first.",
                                               "Game should resume."}));
}

TEST(AdsManager, AFailedSecondNetworkBannerLeavesNoBannerAndNothingFallsBack) {
    Game game(config(Outcome::Fill, Outcome::NoFill, Outcome::Fill));
    game.startWithAdObject();
    VelqorAds::instance->ShowBanner(Pos::TopLeft);
    // Lets the first network's banner load and appear, so the test starts with a banner on screen.
    // The empty result further down then shows that requesting the second network's banner takes
    // it away and a failure does not bring it back.
    game.h.run(0.6);
    platform::Log::take();
    game.sims.takeCalls();
    VelqorAds::instance->Show_Mediation_Banner(Pos::TopSmart);
    // Ten seconds is longer than the 5.5 s retry cycle of the interstitials, so a similar retry
    // for banners would be seen.
    auto calls = record(game, 10.0);
    EXPECT_EQ(count(platform::Log::take(), "Banner failed to load with error: No fill"), 1);
    EXPECT_TRUE(showingOf(game.sims, AdKind::Banner).empty());
    EXPECT_TRUE(timesOf(calls, NetworkId::First, CallType::Create, AdKind::Banner).empty());
    EXPECT_EQ(timesOf(calls, NetworkId::Second, CallType::Create, AdKind::Banner).size(), 1u);  // no retry
}

TEST(AdsManager, TheSecondNetworksBannerLogsItsImpressionAndClick) {
    Game game;
    game.startWithAdObject();
    VelqorAds::instance->Show_Mediation_Banner(Pos::BottomSmart);
    // The banner must have loaded and be on screen before it can be clicked; the click then gets
    // two frames to reach its handler.
    game.h.run(0.6);
    auto banner = showingOf(game.sims, AdKind::Banner);
    ASSERT_EQ(banner.size(), 1u);
    game.sims.click(banner[0]);
    game.h.frames(2);
    auto lines = platform::Log::take();
    EXPECT_EQ(count(lines, "Banner loaded."), 1);
    EXPECT_EQ(count(lines, "Banner logged impression."), 1);
    EXPECT_EQ(count(lines, "Banner clicked."), 1);
}

TEST(AdsManager, TheVideoNetworksAdShowsOnlyWhenItsPlacementIsReady) {
    for (Outcome video : {Outcome::Fill, Outcome::NoFill}) {
        SCOPED_TRACE(static_cast<int>(video));
        Game game(config(Outcome::Fill, Outcome::Fill, video));
        game.startWithAdObject();
        VelqorAds::instance->Show_Vidlo_video_Ad();
        // Read without running a frame, so the show has to take effect within the call. When the
        // placement has no fill, the same call must leave the screen empty.
        auto shown = showingOf(game.sims, AdKind::Video);
        EXPECT_EQ(shown.size(), video == Outcome::Fill ? 1u : 0u);
        if (!shown.empty()) {
            EXPECT_EQ(shown[0].adId, "video");
        }
    }
}

}  // namespace
