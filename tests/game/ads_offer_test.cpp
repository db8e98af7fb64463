// The rewarded-video offer on the main menu: when its button can be tapped, which network plays, the
// panel, the requests after rewards, shows and failures, and an offer whose scene goes early.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui.hpp"
#include "game/ads/Velqor_Rewarded_Canvas.hpp"
#include "game_fixture.hpp"

namespace {

using namespace gametest;
using sim::AdKind;
using sim::CallType;
using sim::NetworkId;
using sim::Outcome;

constexpr double kFrame = 1.0 / 60.0;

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

// The menu with the offer, the calls the game makes of the networks and when.
struct Offer {
    Game game;
    std::vector<TimedCall> calls;

    explicit Offer(sim::SimAdConfig c = {}) : game(std::move(c)) {
        game.engine.settings().SetInt("Consent_Accepted", 1);
        game.engine.addFrameHook([this](double) {
            for (sim::AdCall& c : game.sims.takeCalls()) calls.push_back({game.engine.time(), std::move(c)});
        });
        game.engine.loadSceneNow("0MainScene");
    }

    Velqor_Rewarded_Canvas& offer() {
        auto* o = eng::FindObjectOfType<Velqor_Rewarded_Canvas>();
        EXPECT_NE(o, nullptr);
        return *o;
    }
    eng::UIButton& button() { return *offer().gameObject().get<eng::UIButton>(); }
    eng::GameObject& panel() { return *offer().dialogues; }
    void runTo(double t) { game.h.run(t - game.engine.time()); }

    // When the calls of one network, type and kind were made (in the frame that ended at that time).
    std::vector<double> times(NetworkId n, CallType t, AdKind k) const {
        std::vector<double> out;
        for (const TimedCall& c : calls)
            if (c.call.network == n && c.call.type == t && c.call.kind == k) out.push_back(c.time);
        return out;
    }
    std::vector<double> firstRequests() const {
        return times(NetworkId::First, CallType::Load, AdKind::RewardedVideo);
    }
    std::vector<double> secondLoads() const {
        return times(NetworkId::Second, CallType::Load, AdKind::RewardedVideo);
    }
};

void expectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 2 * kFrame) << i;
}

// The first at `first`, then one every `every` seconds: each gap measured on its own, since a hand-over
// to the engine's thread may add a frame to each.
void expectEvery(const std::vector<double>& actual, double first, double every, std::size_t n) {
    ASSERT_EQ(actual.size(), n);
    EXPECT_NEAR(actual[0], first, 2 * kFrame);
    for (std::size_t i = 1; i < n; ++i) EXPECT_NEAR(actual[i] - actual[i - 1], every, 2 * kFrame) << i;
}

// ---------------------------------------------------------------- availability

struct AvailabilityCase {
    const char* what;
    sim::SimAdConfig networks;
    bool everAvailable;
};

TEST(AdsOffer, TheButtonIsClickableInExactlyTheFramesInWhichSomeNetworkHasAVideo) {
    const AvailabilityCase cases[] = {
        {"first network only", config(Outcome::Fill, Outcome::NoFill, Outcome::NoFill), true},
        {"second network only", config(Outcome::NoFill, Outcome::Fill, Outcome::NoFill), true},
        {"video network only", config(Outcome::NoFill, Outcome::NoFill, Outcome::Fill), true},
        {"no network", config(Outcome::NoFill, Outcome::NoFill, Outcome::NoFill), false},
    };
    for (const AvailabilityCase& c : cases) {
        SCOPED_TRACE(c.what);
        Offer o(c.networks);
        Velqor_Rewarded_Canvas& offer = o.offer();
        double firstClickable = -1.0;
        while (o.game.engine.time() < 4.0) {
            // What the networks hold as the frame begins; the per-frame step sees the same.
            const bool initialised = offer.is_initialzed;
            const bool available = o.game.sims.first().rewardBasedVideo().isLoaded() ||
                                   o.game.sims.video().isReady("rewardedVideo") ||
                                   (offer.rewardedVideoAd && offer.rewardedVideoAd->isLoaded());
            o.game.h.frames(1);
            // Before the offer has initialised the button keeps the scene's state: not clickable.
            ASSERT_EQ(o.button().interactable, initialised && available) << "at " << o.game.engine.time();
            if (o.button().interactable && firstClickable < 0) firstClickable = o.game.engine.time();
        }
        EXPECT_EQ(firstClickable >= 0, c.everAvailable);
        // Never before the offer's initialisation 1 s after the scene start.
        if (c.everAvailable) {
            EXPECT_GT(firstClickable, 1.0);
        }
        // Faded while it cannot be tapped.
        EXPECT_EQ(o.offer().gameObject().get<eng::UIImage>()->color.a, c.everAvailable ? 1.0f : 0.45f);
    }
}

TEST(AdsOffer, InitialisesOneSecondAfterTheSceneStartsWithOneRequestOfEachNetwork) {
    Offer o;
    o.runTo(0.98);
    EXPECT_FALSE(o.offer().is_initialzed);
    EXPECT_TRUE(o.firstRequests().empty());
    o.runTo(3.0);
    EXPECT_TRUE(o.offer().is_initialzed);
    EXPECT_EQ(o.offer().rewardBasedVideo, &o.game.sims.first().rewardBasedVideo());
    expectTimes(o.firstRequests(), {1.0});
    expectTimes(o.secondLoads(), {1.0});
    // The offer's own request carries no child-directed flag, and uses the published identifiers.
    for (const TimedCall& c : o.calls)
        if (c.call.kind == AdKind::RewardedVideo && c.call.type == CallType::Load) {
            EXPECT_FALSE(c.call.childDirected);
            EXPECT_EQ(c.call.id, c.call.network == NetworkId::First ? VelqorAds::rewarded_id
                                                                    : VelqorAds::fb_rewarded_id);
        }
    auto lines = platform::Log::take();
    EXPECT_EQ(count(lines, "HandleRewardBasedVideoLoaded event received"), 1);
    EXPECT_EQ(count(lines, "RewardedVideo ad loaded."), 1);
}

// ---------------------------------------------------------------- playing

struct PlayCase {
    const char* what;
    sim::SimAdConfig networks;
    NetworkId plays;
    bool anything;
};

TEST(AdsOffer, PlaysTheSecondNetworkThenTheFirstThenTheVideoNetworkAndHidesThePanelAtOnce) {
    const PlayCase cases[] = {
        {"all three", config(Outcome::Fill, Outcome::Fill, Outcome::Fill), NetworkId::Second, true},
        {"first and video", config(Outcome::Fill, Outcome::NoFill, Outcome::Fill), NetworkId::First, true},
        {"second and video", config(Outcome::NoFill, Outcome::Fill, Outcome::Fill), NetworkId::Second, true},
        {"video only", config(Outcome::NoFill, Outcome::NoFill, Outcome::Fill), NetworkId::Video, true},
        {"none", config(Outcome::NoFill, Outcome::NoFill, Outcome::NoFill), NetworkId::First, false},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.what);
        Offer o(c.networks);
        o.runTo(2.0);
        o.offer().clickOnAdButton();
        ASSERT_TRUE(o.panel().activeSelf());
        platform::Log::take();
        o.offer().Show_Mediation_Rewarded_Ad();
        EXPECT_FALSE(o.panel().activeSelf());  // at once, before any video has started
        o.game.h.frames(3);
        std::vector<sim::ShowingAd> fullScreen;
        for (const sim::ShowingAd& ad : o.game.sims.showing())
            if (ad.position == sim::ScreenPosition::FullScreen) fullScreen.push_back(ad);
        if (!c.anything) {
            EXPECT_TRUE(fullScreen.empty());
            EXPECT_TRUE(platform::Log::take().empty());  // nothing to say when nothing plays
            continue;
        }
        ASSERT_EQ(fullScreen.size(), 1u);
        EXPECT_EQ(fullScreen[0].network, c.plays);
        EXPECT_EQ(fullScreen[0].adId, c.plays == NetworkId::First    ? VelqorAds::rewarded_id
                                      : c.plays == NetworkId::Second ? VelqorAds::fb_rewarded_id
                                                                     : std::string("rewardedVideo"));
    }
}

TEST(AdsOffer, TapsOnThePanelsButtonsOpenPlayAndClose) {
    Offer o(config(Outcome::NoFill, Outcome::NoFill, Outcome::Fill));
    o.runTo(2.0);
    ASSERT_TRUE(o.button().interactable);
    EXPECT_TRUE(o.game.h.tapButton("rewardedVideoButton"));
    EXPECT_TRUE(o.panel().activeSelf());
    // The panel's backdrop keeps the menu's buttons from taps: the play button under the panel, the
    // rate-us button beside it.
    o.game.h.tap({1.0f, 0.4f});
    o.game.h.tap({-4.6f, -2.36f});
    EXPECT_EQ(o.game.engine.activeScene(), "0MainScene");
    EXPECT_FALSE(o.game.engine.loadPending());
    EXPECT_TRUE(o.game.engine.device().openedUrls().empty());
    EXPECT_TRUE(o.panel().activeSelf());
    EXPECT_TRUE(o.game.h.tapButton("offerCloseButton"));
    EXPECT_FALSE(o.panel().activeSelf());
    EXPECT_TRUE(o.game.h.tapButton("rewardedVideoButton"));
    EXPECT_TRUE(o.game.h.tapButton("offerPlayButton"));
    EXPECT_FALSE(o.panel().activeSelf());
    o.game.h.frames(2);
    EXPECT_EQ(showingOf(o.game.sims, AdKind::Video).size(), 1u);
}

struct FinishCase {
    const char* what;
    double watchedFor;
    bool hidesThePanel;
};

TEST(AdsOffer, OnlyAVideoNetworkVideoWatchedToTheEndHidesThePanelAgain) {
    // The panel is opened again while the video plays, so that what the finish does can be seen.
    const FinishCase cases[] = {{"watched to the end", 3.5, true}, {"skipped", 1.0, false}};
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.what);
        Offer o(config(Outcome::NoFill, Outcome::NoFill, Outcome::Fill));
        o.runTo(2.0);
        o.offer().Show_Mediation_Rewarded_Ad();
        o.game.h.frames(1);
        auto videos = showingOf(o.game.sims, AdKind::Video);
        ASSERT_EQ(videos.size(), 1u);
        o.offer().clickOnAdButton();
        o.game.h.run(c.watchedFor);
        EXPECT_TRUE(o.game.sims.close(videos[0]));
        o.game.h.frames(2);
        EXPECT_EQ(o.panel().activeSelf(), !c.hidesThePanel);
    }
}

TEST(AdsOffer, APlayRequestBeforeTheOfferHasInitialisedGoesToTheVideoNetwork) {
    Offer o;       // every network fills
    o.runTo(0.9);  // the video network's placements have filled; the offer has asked nobody yet
    ASSERT_TRUE(o.game.sims.video().isReady("rewardedVideo"));
    o.offer().Show_Mediation_Rewarded_Ad();
    o.game.h.frames(2);
    auto shown = showingOf(o.game.sims, AdKind::Video);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].adId, "rewardedVideo");
}

TEST(AdsOffer, ShowingTheSecondNetworksVideoWithoutOneLogsAndChangesNothing) {
    Offer o(config(Outcome::Fill, Outcome::NoFill, Outcome::Fill));
    o.runTo(2.0);
    o.offer().clickOnAdButton();
    platform::Log::take();
    o.offer().Show_FB_RewardedVideo();
    EXPECT_EQ(platform::Log::take(), std::vector<std::string>{"Ad not loaded. Click load to request an ad."});
    EXPECT_FALSE(o.offer().isLoaded);
    EXPECT_TRUE(o.panel().activeSelf());
    o.game.h.frames(2);
    EXPECT_TRUE(showingOf(o.game.sims, AdKind::RewardedVideo).empty());
}

TEST(AdsOffer, ASecondNetworkVideoIsReplacedFiveSecondsAfterItsShowAndTheOneThatClosesIsDisposedOf) {
    Offer o(config(Outcome::NoFill, Outcome::Fill, Outcome::NoFill));
    o.runTo(2.0);
    ASSERT_TRUE(o.offer().isLoaded);
    const double shownAt = o.game.engine.time();
    o.offer().Show_Mediation_Rewarded_Ad();
    EXPECT_FALSE(o.offer().isLoaded);
    o.runTo(shownAt + 6.0);
    expectTimes(o.secondLoads(), {1.0, shownAt + 5.0});
    EXPECT_TRUE(o.offer().isLoaded);  // the replacement has loaded while the shown one is still up
    EXPECT_TRUE(o.button().interactable);
    auto shown = showingOf(o.game.sims, AdKind::RewardedVideo);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(o.game.sims.close(shown[0]));
    o.game.h.frames(2);
    EXPECT_EQ(count(platform::Log::take(), "Rewarded video ad did close."), 1);
    // The one that closed went back to the network; the replacement is still there to be shown.
    EXPECT_EQ(o.times(NetworkId::Second, CallType::Destroy, AdKind::RewardedVideo).size(), 1u);
    EXPECT_TRUE(o.offer().isLoaded);
    o.offer().Show_Mediation_Rewarded_Ad();
    o.game.h.frames(2);
    EXPECT_EQ(showingOf(o.game.sims, AdKind::RewardedVideo).size(), 1u);
}

// ---------------------------------------------------------------- requests after rewards and failures

TEST(AdsOffer, AWatchedFirstNetworkVideoLeadsToOneNewRequestOneSecondLater) {
    Offer o(config(Outcome::Fill, Outcome::NoFill, Outcome::NoFill));
    o.runTo(2.0);
    o.offer().Show_Mediation_Rewarded_Ad();
    o.game.h.frames(1);
    auto shown = showingOf(o.game.sims, AdKind::RewardedVideo);
    ASSERT_EQ(shown.size(), 1u);
    o.game.h.run(3.5);  // the reward comes after the video's length
    const double closedAt = o.game.engine.time();
    EXPECT_TRUE(o.game.sims.close(shown[0]));
    o.runTo(closedAt + 3.0);
    auto requests = o.firstRequests();
    ASSERT_EQ(requests.size(), 2u);
    // Rewarded at 2 + 3 s, handed over in the next frame, asked again 1 s after that.
    EXPECT_NEAR(requests[1], 2.0 + 3.0 + 1.0, 3 * kFrame);
    auto lines = platform::Log::take();
    EXPECT_EQ(count(lines, "HandleRewardBasedVideoOpened event received"), 1);
    EXPECT_EQ(count(lines, "HandleRewardBasedVideoStarted event received"), 1);
    EXPECT_EQ(count(lines, "HandleRewardBasedVideoClosed event received"), 1);
    // The offer writes nothing for the reward itself.
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("HandleRewardBasedVideoRewarded", 0), std::string::npos) << line;
}

TEST(AdsOffer, RewardsArrivingBeforeTheNextFrameLeadToOneRequest) {
    for (int rewards : {1, 2, 5}) {
        SCOPED_TRACE(rewards);
        Offer o(config(Outcome::Fill, Outcome::NoFill, Outcome::NoFill));
        o.runTo(2.0);
        for (int i = 0; i < rewards; ++i) o.offer().HandleRewardBasedVideoRewarded();
        EXPECT_TRUE(o.offer().admob_reward);
        const double stepAt = o.game.engine.time() + kFrame;
        o.game.h.frames(1);
        EXPECT_FALSE(o.offer().admob_reward);
        o.runTo(6.0);
        auto requests = o.firstRequests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_NEAR(requests[1], stepAt + 1.0, 2 * kFrame);
    }
}

struct RetryCase {
    const char* what;
    NetworkId network;
    bool online;
    const char* failureLine;
};

TEST(AdsOffer, AFailedLoadIsTriedAgainFiveSecondsLaterOnlyWhenTheDeviceHasAConnectionThen) {
    const RetryCase cases[] = {
        {"first, online", NetworkId::First, true,
         "HandleRewardBasedVideoFailedToLoad event received with message: No fill"},
        {"first, offline", NetworkId::First, false,
         "HandleRewardBasedVideoFailedToLoad event received with message: No fill"},
        {"second, online", NetworkId::Second, true, "RewardedVideo ad failed to load with error: No fill"},
        {"second, offline", NetworkId::Second, false, "RewardedVideo ad failed to load with error: No fill"},
    };
    for (const RetryCase& c : cases) {
        SCOPED_TRACE(c.what);
        Offer o(config(Outcome::NoFill, Outcome::NoFill, Outcome::NoFill));
        o.runTo(1.1);  // the first loads were asked for (and will fail) while connected
        if (!c.online) o.game.sims.setReachable(false);  // ...and the connection goes before they fail
        o.runTo(14.0);
        auto loads = c.network == NetworkId::First ? o.firstRequests() : o.secondLoads();
        // Each failure comes 0.5 s after its load, then 5 s pass.
        if (c.online)
            expectEvery(loads, 1.0, 5.5, 3);
        else
            expectEvery(loads, 1.0, 5.5, 1);
        EXPECT_EQ(count(platform::Log::take(), c.failureLine), c.online ? 3 : 1);
    }
}

// ---------------------------------------------------------------- the offer's scene

TEST(AdsOffer, LeavingTheSceneWithinTheFirstSecondRequestsNothing) {
    Offer o;
    o.runTo(0.9);
    o.game.engine.loadSceneNow("1CounterScene");
    o.runTo(10.0);
    EXPECT_TRUE(o.firstRequests().empty());
    EXPECT_TRUE(o.times(NetworkId::Second, CallType::Create, AdKind::RewardedVideo).empty());
    EXPECT_TRUE(o.secondLoads().empty());
}

TEST(AdsOffer, AnEndedOffersHandlersHearNothingAndTheNextVisitHearsEachEventOnce) {
    Offer o(config(Outcome::NoFill, Outcome::NoFill, Outcome::NoFill));
    o.runTo(1.2);  // asked at 1.0; the failure is due at 1.5
    o.game.engine.loadSceneNow("1CounterScene");
    o.runTo(8.0);
    auto lines = platform::Log::take();
    EXPECT_EQ(count(lines, "HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 0);
    EXPECT_EQ(o.firstRequests().size(), 1u);  // and no retry of a gone offer
    // Back at the menu: a fresh offer subscribes; every event is handled once.
    o.game.engine.loadSceneNow("0MainScene");
    o.game.h.run(1.6);
    lines = platform::Log::take();
    EXPECT_EQ(count(lines, "HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 1);
}

}  // namespace
