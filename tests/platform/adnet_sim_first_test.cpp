// The simulated first ad network: its own event thread, banners, interstitials and the rewarded video.
// Every behaviour is checked with the events raised on the network's own thread and, as in a program
// without threads (the browser build), on the thread that advances it.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "adnet_test_support.hpp"
#include "platform/adnet/sim/sim_net1.hpp"

namespace {

using namespace platform::adnet;
using sim::AdKind;
using sim::BannerDims;
using sim::Behaviour;
using sim::ScreenPosition;
using Events = std::vector<std::string>;

// Common ground of the fixtures below: one simulated network with what it is built from, a
// recorder for its events, and helpers that take an ad to the loaded state. The derived fixtures
// only choose which thread raises the events.
class FirstNetworkBase : public testing::Test {
  protected:
    explicit FirstNetworkBase(sim::EventThread eventThread)
        : net{reachability, log, behaviour, eventThread} {}

    // Moves simulated time and then waits until the events that fell due have been raised. With
    // the network's own thread, advance() alone may return before the listeners have run, and a
    // recorder read at that moment could still be empty.
    void step(double seconds) {
        net.advance(seconds);
        net.flush();
    }

    // The "loaded" event has already been raised when the ad is returned, so a listener subscribed
    // afterwards does not see it. A step of exactly the latency is enough for the load to
    // complete.
    std::shared_ptr<net1::InterstitialAd> loadedInterstitial() {
        auto ad = net.createInterstitial("inter");
        ad->loadAd(net1::AdRequest{});
        step(behaviour.latency);
        return ad;
    }

    // Loads the network's one shared rewarded video. A test that wants the "loaded" event must
    // subscribe before calling this.
    void loadRewarded() {
        net.rewardBasedVideo().loadAd(net1::AdRequest{}, "reward");
        step(behaviour.latency);
    }

    // The recorder outlives the network, whose detached listeners refer to it.
    adnet_test::Net1Recorder rec;
    sim::SimReachability reachability;
    sim::CallLog log;
    Behaviour behaviour;
    // Declared last because it is constructed from the members above, which C++ initialises in
    // order of declaration. It is also destroyed first, while the recorder, the log and the
    // reachability still exist.
    sim::SimNet1 net;
};

// Runs each of its tests twice, once with events raised on the network's own thread and once on
// the thread that advances it, so the expectations must hold for both.
class FirstNetwork : public FirstNetworkBase, public testing::WithParamInterface<sim::EventThread> {
  protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can already be
    // used here.
    FirstNetwork() : FirstNetworkBase(GetParam()) {}
};

// What only the network's own thread can show.
class FirstNetworkOnItsThread : public FirstNetwork {};

// Gives the readable ending of each test's name. GoogleTest accepts only letters, digits and
// underscores in it, and the names within one instantiation must differ.
std::string threadName(const testing::TestParamInfo<sim::EventThread>& info) {
    return info.param == sim::EventThread::Own ? "OwnThread" : "CallersThread";
}
INSTANTIATE_TEST_SUITE_P(Both, FirstNetwork, testing::Values(sim::EventThread::Own, sim::EventThread::Caller),
                         threadName);
// The caller's thread must not be added here. The reset test below holds its listener until the
// test thread sets a flag after advance(); if advance() ran that listener itself, the flag would
// never be set and the test would hang.
INSTANTIATE_TEST_SUITE_P(Own, FirstNetworkOnItsThread, testing::Values(sim::EventThread::Own), threadName);
// What only a network without a thread shows.
class FirstNetworkWithoutThread : public FirstNetwork {};
INSTANTIATE_TEST_SUITE_P(Caller, FirstNetworkWithoutThread, testing::Values(sim::EventThread::Caller),
                         threadName);

// --- threading ---

TEST_P(FirstNetworkOnItsThread, EventsArriveOnTheNetworksOwnThread) {
    auto ad = net.createInterstitial("inter");
    net1::Subscription sub = ad->subscribe(rec.listener());
    ad->loadAd(net1::AdRequest{});
    step(1.0);
    ad->show();
    // "opening" is not raised inside show(). It waits for the next advance, and zero seconds is
    // enough.
    step(0.0);

    ASSERT_EQ(rec.take(), (Events{"loaded", "opening"}));
    // One thread id is kept per recorded event, in the same order. The assertion above guarantees
    // two events before the entries are indexed.
    const std::vector<std::thread::id> threads = rec.threads();
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[0], threads[1]) << "one event thread for the network";
}

TEST_P(FirstNetworkWithoutThread, EventsArriveOnTheAdvancingThreadInsideTheAdvance) {
    auto ad = net.createInterstitial("inter");
    net1::Subscription sub = ad->subscribe(rec.listener());
    ad->loadAd(net1::AdRequest{});
    net.advance(1.0);  // no flush: the advance itself raised the event
    ASSERT_EQ(rec.take(), (Events{"loaded"}));
    EXPECT_EQ(rec.threads()[0], std::this_thread::get_id());
}

// A latency of zero makes a load due at once, but the event and the loaded state still wait for
// the next advance. Callers can therefore subscribe or finish their setup after loadAd() without
// missing anything, and flush() alone does not move things on.
TEST_P(FirstNetwork, NothingIsRaisedBetweenAdvancesEvenWithNoLatency) {
    Behaviour instant;
    instant.latency = 0.0;
    net.setBehaviour(instant);
    auto ad = net.createInterstitial("inter");
    net1::Subscription sub = ad->subscribe(rec.listener());
    ad->loadAd(net1::AdRequest{});
    net.flush();
    EXPECT_TRUE(rec.take().empty());
    EXPECT_FALSE(ad->isLoaded());

    step(0.0);
    EXPECT_EQ(rec.take(), Events{"loaded"});
    EXPECT_TRUE(ad->isLoaded());
}

// The manager's pattern: a failure handler that loads again at once, on the network's thread.
TEST_P(FirstNetwork, ListenerThatLoadsAgainRetriesOncePerAdvance) {
    Behaviour failing;
    failing.outcome = sim::Outcome::Failure;
    failing.failMessage = "down";
    failing.latency = 0.0;
    net.setBehaviour(failing);
    // Atomic because the handler may count on the network's thread while the test reads it here.
    std::atomic<int> failures{0};
    net1::RewardBasedVideoAd& video = net.rewardBasedVideo();
    net1::Listener retry;
    retry.onAdFailedToLoad = [&](const std::string&) {
        ++failures;
        // The load is asked for from inside a listener of the same object, so raising an event
        // must leave that object usable. The child-directed flag marks the retries, to tell them
        // from the first request in the log.
        video.loadAd(net1::AdRequest::Builder().tagForChildDirectedTreatment(true).build(), "reward");
    };
    net1::Subscription sub = video.subscribe(retry);
    video.loadAd(net1::AdRequest{}, "reward");

    for (int i = 1; i <= 3; ++i) {
        step(0.0);
        EXPECT_EQ(failures.load(), i);
    }
    // The first request plus one per failure, the retries recorded from the network's thread.
    const auto calls = log.take();
    ASSERT_EQ(calls.size(), 4u);
    // Entry 0 is the plain request made by the test. Entry 3 is the retry after the third failure,
    // still waiting when the test ends.
    EXPECT_FALSE(calls[0].childDirected);
    EXPECT_TRUE(calls[3].childDirected);
}

TEST_P(FirstNetwork, ResetSubscriptionStopsItsListenerOnly) {
    // Declared before the two subscriptions, so these are gone before the recorder is destroyed.
    // The network itself lives longer than this local.
    adnet_test::Net1Recorder other;
    net1::Subscription first = net.rewardBasedVideo().subscribe(rec.listener());
    net1::Subscription second = net.rewardBasedVideo().subscribe(other.listener());
    first.reset();
    EXPECT_FALSE(first.active());
    loadRewarded();
    EXPECT_TRUE(rec.take().empty());
    EXPECT_EQ(other.take(), Events{"loaded"});
}

TEST_P(FirstNetwork, SubscriptionLivesWithItsHandleUnlessDetached) {
    net1::Subscription kept;
    {
        net1::Subscription scoped = net.rewardBasedVideo().subscribe(rec.listener());
        net1::Subscription moved(std::move(scoped));
        // Moving hands over the one registration and does not add another. After this block kept
        // is the only handle that can end it.
        kept = std::move(moved);
    }  // the moved-from handles end here and must not unsubscribe
    EXPECT_TRUE(kept.active());
    // The handle is a temporary. Without detach() it would unsubscribe at the end of this
    // statement. The same recorder is now registered twice, which is why one load gives two
    // "loaded" entries below.
    net.rewardBasedVideo().subscribe(rec.listener()).detach();
    loadRewarded();
    EXPECT_EQ(rec.take(), (Events{"loaded", "loaded"}));

    kept.reset();
    loadRewarded();
    EXPECT_EQ(rec.take(), Events{"loaded"}) << "only the detached listener is left";
}

// The offer resets its subscription when its scene ends and is then freed, while the network's thread may be
// inside one of its listeners. reset() must wait for that listener to return. Here the listener is held
// until reset() has been called; if reset() did not wait, it would return with the listener still running
// (and ThreadSanitizer reports the unordered write to the freed counter).
TEST_P(FirstNetworkOnItsThread, ResetWaitsForTheListenerRunningOnTheNetworksThread) {
    std::atomic<bool> inside{false};
    std::atomic<bool> resetCalled{false};
    auto counter = std::make_unique<int>(0);
    net1::Listener slow;
    // The lambda takes a plain pointer and the test keeps ownership, so the integer can be freed
    // while the network still holds a copy of the listener.
    slow.onAdLoaded = [&inside, &resetCalled, count = counter.get()] {
        inside = true;
        while (!resetCalled) std::this_thread::yield();
        // Stretches the time between the flag and the write to the counter, so that a reset()
        // which did not wait would very likely return within it.
        for (int i = 0; i < 1000; ++i) std::this_thread::yield();
        ++*count;
        inside = false;
    };
    net1::Subscription sub = net.rewardBasedVideo().subscribe(slow);
    net.rewardBasedVideo().loadAd(net1::AdRequest{}, "reward");
    // Only advance(), not step(): the flush in step() would wait for the listener, which is itself
    // waiting for a flag set further down, and neither would ever finish.
    net.advance(behaviour.latency);
    while (!inside) std::this_thread::yield();

    // Must come before reset(). The listener leaves its loop only on this flag and reset() returns
    // only when the listener has, so the other order would block for good.
    resetCalled = true;
    sub.reset();
    EXPECT_FALSE(inside) << "reset() returned while its listener was still running";
    // Frees the integer the listener wrote to. This depends on reset() having waited, and on the
    // listener not being raised again by the flush below.
    counter.reset();
    net.flush();
}

// Here reset() is called by the very listener it would otherwise wait for. It has to notice this
// and return, since waiting for itself would never end. The second load then finds no listener, so
// the count stays at 1.
TEST_P(FirstNetwork, ListenerMayUnsubscribeItselfWhileRaised) {
    // Declared before the listener so that the lambda can refer to it, and filled in only once the
    // listener exists.
    net1::Subscription sub;
    int calls = 0;
    net1::Listener once;
    once.onAdLoaded = [&] {
        ++calls;
        sub.reset();
    };
    sub = net.rewardBasedVideo().subscribe(once);
    loadRewarded();
    loadRewarded();
    EXPECT_EQ(calls, 1);
}

// --- rewarded video ---

TEST_P(FirstNetwork, RewardedVideoIsOneObjectForTheProcess) {
    EXPECT_EQ(&net.rewardBasedVideo(), &net.rewardBasedVideo());
}

TEST_P(FirstNetwork, RewardedVideoWatchedToTheEnd) {
    net1::Subscription sub = net.rewardBasedVideo().subscribe(rec.listener());
    loadRewarded();
    ASSERT_TRUE(net.rewardBasedVideo().isLoaded());
    net.rewardBasedVideo().show();
    EXPECT_FALSE(net.rewardBasedVideo().isLoaded()) << "a shown video is used up";
    // Exactly the video's length is enough to earn the reward. The ad stays on screen afterwards,
    // because the default behaviour does not close it by itself.
    step(behaviour.videoLength);
    ASSERT_EQ(net.showing().size(), 1u);
    EXPECT_EQ(net.showing()[0].kind, AdKind::RewardedVideo);
    EXPECT_EQ(net.showing()[0].adId, "reward");
    EXPECT_TRUE(net.close(net.showing()[0].id));
    // The close took effect on screen at once, but its event is raised by this step. The reward
    // must come before "closed" in the list.
    step(0.0);
    EXPECT_EQ(rec.take(), (Events{"loaded", "opening", "started", "rewarded 10 coins", "closed"}));
    EXPECT_TRUE(net.showing().empty());
}

TEST_P(FirstNetwork, RewardedVideoClosedEarlyGivesNoReward) {
    net1::Subscription sub = net.rewardBasedVideo().subscribe(rec.listener());
    loadRewarded();
    net.rewardBasedVideo().show();
    // Half a second short of the end, so no reward is due yet.
    step(behaviour.videoLength - 0.5);
    ASSERT_EQ(net.showing().size(), 1u);
    net.close(net.showing()[0].id);
    // Runs far past the moment at which the video would have ended, to show that a closed video
    // does not hand out its reward late.
    step(10.0);
    EXPECT_EQ(rec.take(), (Events{"loaded", "opening", "started", "closed"}));
}

TEST_P(FirstNetwork, AutoCloseEndsFullScreenAdsBySimulatedTime) {
    Behaviour autoClose;
    autoClose.autoCloseAfter = 4.0;
    // The video ends at 3.0 seconds and the ad closes at 4.0, counted from show(). The first step,
    // to 3.99, passes the reward but not the close; the next 0.01 reaches it.
    autoClose.videoLength = 3.0;
    autoClose.rewardType = "stars";
    autoClose.rewardAmount = 2.5;
    net.setBehaviour(autoClose);
    net1::Subscription sub = net.rewardBasedVideo().subscribe(rec.listener());
    loadRewarded();
    net.rewardBasedVideo().show();
    step(3.99);
    EXPECT_EQ(net.showing().size(), 1u);
    step(0.01);
    EXPECT_TRUE(net.showing().empty());
    EXPECT_EQ(rec.take(), (Events{"loaded", "opening", "started", "rewarded 2.5 stars", "closed"}));
}

// --- interstitials ---

TEST_P(FirstNetwork, InterstitialShowsOnceWhenLoaded) {
    auto ad = net.createInterstitial("inter");
    net1::Subscription sub = ad->subscribe(rec.listener());
    // The early show is dropped, not remembered: after the load completes the ad still needs a
    // show of its own to appear.
    ad->show();  // not loaded yet: nothing
    step(0.0);
    EXPECT_TRUE(net.showing().empty());
    EXPECT_TRUE(rec.take().empty());

    ad->loadAd(net1::AdRequest{});
    step(behaviour.latency);
    ad->show();
    ad->show();  // already on screen and used up: nothing more
    step(0.0);
    ASSERT_EQ(net.showing().size(), 1u);
    // A copy, so the identifier can still be used for the second close after the ad has left the
    // list.
    const sim::ShowingAd shown = net.showing()[0];
    EXPECT_EQ(shown.kind, AdKind::Interstitial);
    EXPECT_EQ(shown.position, ScreenPosition::FullScreen);
    EXPECT_FALSE(ad->isLoaded());

    EXPECT_TRUE(net.close(shown.id));
    // An identifier counts for one appearance only. The refused second close must add no second
    // "closed" event either.
    EXPECT_FALSE(net.close(shown.id)) << "already closed";
    step(0.0);
    EXPECT_EQ(rec.take(), (Events{"loaded", "opening", "closed"}));
}

TEST_P(FirstNetwork, ClickLeavesTheApplication) {
    auto ad = loadedInterstitial();
    net1::Subscription sub = ad->subscribe(rec.listener());
    ad->show();
    step(0.0);
    EXPECT_TRUE(net.click(net.showing()[0].id));
    step(0.0);
    // There is no "loaded" because the helper finished the load before the subscription. A click
    // on a full-screen ad adds only "leaving", whereas a click on a banner raises "opening" as
    // well.
    EXPECT_EQ(rec.take(), (Events{"opening", "leaving"}));
}

// The manager drops an interstitial while it may still be loading or on screen; its events still come.
TEST_P(FirstNetwork, DroppedInterstitialStillRaisesItsEvents) {
    auto ad = net.createInterstitial("inter");
    // Detached because the listener has to go on working without a handle, just as the ad does
    // once it is dropped two lines below.
    ad->subscribe(rec.listener()).detach();
    ad->loadAd(net1::AdRequest{});
    // Gives up the test's only reference while the load is under way. The event can still come
    // only if the network keeps the ad alive itself.
    ad.reset();
    step(behaviour.latency);
    EXPECT_EQ(rec.take(), Events{"loaded"});
}

TEST_P(FirstNetwork, DestroyedInterstitialRaisesNothingMore) {
    auto ad = net.createInterstitial("inter");
    net1::Subscription sub = ad->subscribe(rec.listener());
    ad->loadAd(net1::AdRequest{});
    // Unlike dropping the handle, destroy() cancels what is pending: the load never reports,
    // although the subscription is still held. The handle can still be asked afterwards and
    // answers that nothing is loaded.
    ad->destroy();
    step(behaviour.latency);
    EXPECT_TRUE(rec.take().empty());
    EXPECT_FALSE(ad->isLoaded());
}

// --- banners ---

struct BannerCase {
    // Also the ending of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    net1::AdSize size;
    net1::AdPosition position;
    // Width, height and whether the banner spans the full width. A smart banner is {0, 50, true}:
    // with the flag set, no fixed width is given.
    BannerDims dims;
    ScreenPosition screen;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter. Without it a
// failure would show the raw bytes of the structure.
void PrintTo(const BannerCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter is the banner case here, so the thread is fixed: these tests run with the
// network's own thread only.
class FirstBannerPlacement : public FirstNetworkBase, public testing::WithParamInterface<BannerCase> {
  protected:
    FirstBannerPlacement() : FirstNetworkBase(sim::EventThread::Own) {}
};

TEST_P(FirstBannerPlacement, ShowsItselfAtItsPositionOnceLoaded) {
    const BannerCase& c = GetParam();
    auto banner = net.createBanner("banner", c.size, c.position);
    banner->loadAd(net1::AdRequest{});
    // Stops 0.01 seconds before the load is due. The second step covers the rest, which pins the
    // appearance to the latency. No show() is called at any point.
    step(behaviour.latency - 0.01);
    EXPECT_TRUE(net.showing().empty()) << "not before its load completes";
    step(0.01);
    ASSERT_EQ(net.showing().size(), 1u);
    const sim::ShowingAd shown = net.showing()[0];
    EXPECT_EQ(shown.kind, AdKind::Banner);
    EXPECT_EQ(shown.network, sim::NetworkId::First);
    EXPECT_EQ(shown.adId, "banner");
    EXPECT_EQ(shown.size, c.dims);
    EXPECT_EQ(shown.position, c.screen);
}

// Eight rows: the smart banner at top and bottom, and the 320x50 banner at all six positions. Top
// and Bottom without a side mean centred for the fixed size, as the names of those rows say.
INSTANTIATE_TEST_SUITE_P(SizesAndPositions, FirstBannerPlacement,
                         testing::Values(BannerCase{"SmartTop",
                                                    net1::AdSize::smartBanner(),
                                                    net1::AdPosition::Top,
                                                    {0, 50, true},
                                                    ScreenPosition::Top},
                                         BannerCase{"SmartBottom",
                                                    net1::AdSize::smartBanner(),
                                                    net1::AdPosition::Bottom,
                                                    {0, 50, true},
                                                    ScreenPosition::Bottom},
                                         BannerCase{"TopCentre",
                                                    net1::AdSize::banner(),
                                                    net1::AdPosition::Top,
                                                    {320, 50, false},
                                                    ScreenPosition::Top},
                                         BannerCase{"TopLeft",
                                                    net1::AdSize::banner(),
                                                    net1::AdPosition::TopLeft,
                                                    {320, 50, false},
                                                    ScreenPosition::TopLeft},
                                         BannerCase{"TopRight",
                                                    net1::AdSize::banner(),
                                                    net1::AdPosition::TopRight,
                                                    {320, 50, false},
                                                    ScreenPosition::TopRight},
                                         BannerCase{"BottomLeft",
                                                    net1::AdSize::banner(),
                                                    net1::AdPosition::BottomLeft,
                                                    {320, 50, false},
                                                    ScreenPosition::BottomLeft},
                                         BannerCase{"BottomRight",
                                                    net1::AdSize::banner(),
                                                    net1::AdPosition::BottomRight,
                                                    {320, 50, false},
                                                    ScreenPosition::BottomRight},
                                         BannerCase{"BottomCentre",
                                                    net1::AdSize::banner(),
                                                    net1::AdPosition::Bottom,
                                                    {320, 50, false},
                                                    ScreenPosition::Bottom}),
                         [](const testing::TestParamInfo<BannerCase>& info) { return info.param.name; });

TEST_P(FirstNetwork, BannerHiddenBeforeItsLoadStaysHidden) {
    auto banner = net.createBanner("banner", net1::AdSize::banner(), net1::AdPosition::TopLeft);
    net1::Subscription sub = banner->subscribe(rec.listener());
    banner->loadAd(net1::AdRequest{});
    // Hiding before anything is visible is remembered. The load still completes and raises its
    // event, but the banner does not put itself on screen, not even five seconds later.
    banner->hide();
    step(behaviour.latency + 5.0);
    EXPECT_EQ(rec.take(), Events{"loaded"});
    EXPECT_TRUE(net.showing().empty());

    banner->show();
    ASSERT_EQ(net.showing().size(), 1u);
    // Kept to compare with the next appearance. As identifiers are not reused here, one taken from
    // an older list cannot hit the banner after it was hidden and shown again.
    const std::uint64_t firstAppearance = net.showing()[0].id;
    banner->hide();
    EXPECT_TRUE(net.showing().empty());
    banner->show();
    ASSERT_EQ(net.showing().size(), 1u);
    EXPECT_NE(net.showing()[0].id, firstAppearance) << "a new appearance gets a new id";
}

TEST_P(FirstNetwork, ReplacingABannerLeavesOnlyTheNewOneVisible) {
    auto old = net.createBanner("banner", net1::AdSize::banner(), net1::AdPosition::TopLeft);
    old->loadAd(net1::AdRequest{});
    step(behaviour.latency);
    // The old banner has to be hidden explicitly. Creating another with the same identifier is not
    // what removes it.
    old->hide();
    auto replacement = net.createBanner("banner", net1::AdSize::banner(), net1::AdPosition::TopRight);
    replacement->loadAd(net1::AdRequest{});
    EXPECT_TRUE(net.showing().empty()) << "the new banner shows only once loaded";
    old.reset();  // dropped by the game: stays with the network, hidden
    step(behaviour.latency);
    ASSERT_EQ(net.showing().size(), 1u);
    // Both banners are called "banner", so the position is what tells that the visible one is the
    // replacement.
    EXPECT_EQ(net.showing()[0].position, ScreenPosition::TopRight);
}

TEST_P(FirstNetwork, BannerThatFailsOrIsDestroyedNeverShows) {
    Behaviour noFill;
    noFill.outcome = sim::Outcome::NoFill;
    net.setBehaviour(noFill);
    auto failing = net.createBanner("banner", net1::AdSize::banner(), net1::AdPosition::Top);
    failing->loadAd(net1::AdRequest{});
    // The behaviour is switched back while the failing load is still pending. That banner must
    // stay unfilled all the same, so the outcome is settled when the load is asked for, not when
    // it completes.
    net.setBehaviour(Behaviour{});
    auto destroyed = net.createBanner("banner", net1::AdSize::banner(), net1::AdPosition::Bottom);
    destroyed->loadAd(net1::AdRequest{});
    destroyed->destroy();
    step(behaviour.latency);
    // Asking to show a banner that failed or was destroyed is allowed and has no effect.
    failing->show();
    destroyed->show();
    EXPECT_TRUE(net.showing().empty());
}

TEST_P(FirstNetwork, BannerClickOpensAndLeaves) {
    auto banner = net.createBanner("banner", net1::AdSize::banner(), net1::AdPosition::Top);
    net1::Subscription sub = banner->subscribe(rec.listener());
    banner->loadAd(net1::AdRequest{});
    step(behaviour.latency);
    EXPECT_TRUE(net.click(net.showing()[0].id));
    // The click has not removed the banner, so it is still listed and its identifier is valid.
    // close() refuses it because of its kind.
    EXPECT_FALSE(net.close(net.showing()[0].id)) << "banners are hidden, not closed";
    step(0.0);
    EXPECT_EQ(rec.take(), (Events{"loaded", "opening", "leaving"}));
}

// Tear-down while the worker still has events to raise must neither hang nor raise into freed listeners.
TEST(FirstNetworkLifetime, DestroyedWithEventsPendingAndAdsStillHeld) {
    // These three are declared outside the inner block so that they outlive the network, which
    // uses them until its worker has stopped.
    sim::SimReachability reachability;
    sim::CallLog log;
    adnet_test::Net1Recorder rec;
    std::shared_ptr<net1::InterstitialAd> survivor;
    {
        sim::SimNet1 net(reachability, log);
        survivor = net.createInterstitial("inter");
        survivor->subscribe(rec.listener()).detach();
        // Queues fifty loads that all fall due in the one advance below. There is no flush, so the
        // network's destructor can run while events are still waiting to be raised.
        for (int i = 0; i < 50; ++i) survivor->loadAd(net1::AdRequest{});
        net.advance(1.0);
    }
    // The ad object outlives the network that made it. It must notice that the network has gone
    // and not reach into it, for a new load as well as for the query below.
    survivor->loadAd(net1::AdRequest{});  // the network is gone: does nothing
    EXPECT_FALSE(survivor->isLoaded());
}

}  // namespace
