// The simulated second ad network: callbacks only through the host's update, banners, full-screen ads.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adnet_test_support.hpp"
#include "platform/adnet/sim/sim_net2.hpp"

namespace {

using namespace platform::adnet;
using sim::AdKind;
using sim::Behaviour;
using sim::ScreenPosition;
using Events = std::vector<std::string>;

// A result takes two stages to reach a test: net.advance() completes the work and posts the
// callback to the ad's host, then host.update() runs it and the recorder notes it. Tests stop
// between the stages to check what is already true of the ad before the game hears of it.
class SecondNetwork : public testing::Test {
  protected:
    // Returns the ad so that creating and wiring it fit in one expression. The callbacks are the
    // fixture's recorder, so ads registered here share one event list.
    template <typename Ad>
    std::shared_ptr<Ad> registered(std::shared_ptr<Ad> ad) {
        ad->registerWith(host);
        ad->setCallbacks(rec.callbacks());
        return ad;
    }

    // A full-screen ad loaded, its loaded callback already delivered.
    std::shared_ptr<net2::InterstitialAd> loadedInterstitial() {
        auto ad = registered(net.createInterstitial("inter"));
        ad->load();
        net.advance(behaviour.latency);
        host.update();
        // Empties the recorder, so the event lists expected by tests using this helper start after
        // "loaded".
        rec.take();
        return ad;
    }

    // The reference points into the member shown, which the next call overwrites. Copy the result
    // if it is needed after another call.
    const sim::ShowingAd& onlyShowing() {
        shown = net.showing();
        EXPECT_EQ(shown.size(), 1u);
        // EXPECT_EQ does not end the test, so a blank entry is added to keep front() valid on an
        // empty list.
        if (shown.empty()) shown.push_back({});
        return shown.front();
    }

    sim::SimReachability reachability;
    sim::CallLog log;
    // Keeps its default values. Tests that give the network another behaviour leave the latency at
    // its default too, so this one still tells them how far to advance.
    Behaviour behaviour;
    // Its initialiser uses the three members above, so they must stay declared before it.
    sim::SimNet2 net{reachability, log, behaviour};
    net2::Host host;
    adnet_test::Net2Recorder rec;
    std::vector<sim::ShowingAd> shown;
};

TEST_F(SecondNetwork, CallbacksRunOnlyInsideTheHostsUpdate) {
    auto ad = registered(net.createInterstitial("inter"));
    ad->load();
    net.advance(behaviour.latency);
    EXPECT_TRUE(rec.take().empty()) << "due, but not delivered before the host's update";
    EXPECT_EQ(host.pending(), 1u);
    EXPECT_TRUE(ad->isLoaded()) << "the ad itself is loaded as soon as its load completes";

    host.update();
    EXPECT_EQ(rec.take(), Events{"loaded"});
    // A second update brings nothing, which shows that a delivered callback leaves the queue.
    host.update();
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(SecondNetwork, EachAdReachesOnlyTheHostItIsRegisteredWith) {
    net2::Host otherHost;
    adnet_test::Net2Recorder other;
    auto mine = registered(net.createAdView("banner", net2::BannerSize::Height50));
    auto theirs = net.createRewardedVideo("rewarded");
    theirs->registerWith(otherHost);
    theirs->setCallbacks(other.callbacks());
    mine->load();
    theirs->load();
    // Both loads complete in the same step, so only the choice of host separates the two
    // deliveries below.
    net.advance(behaviour.latency);

    host.update();
    EXPECT_EQ(rec.take(), Events{"loaded"});
    EXPECT_TRUE(other.take().empty());
    otherHost.update();
    EXPECT_EQ(other.take(), Events{"loaded"});
}

TEST_F(SecondNetwork, AdWithoutALiveHostLosesItsCallbacks) {
    auto unregistered = net.createInterstitial("a");
    unregistered->setCallbacks(rec.callbacks());
    // This ad never gets a host, so its callback has nowhere to be posted.
    unregistered->load();
    auto orphan = net.createInterstitial("b");
    {
        net2::Host shortLived;
        orphan->registerWith(shortLived);
        orphan->setCallbacks(rec.callbacks());
        orphan->load();
        net.advance(behaviour.latency);
        // Counts only orphan's callback; the unregistered ad completed in the same step and left
        // nothing here.
        EXPECT_EQ(shortLived.pending(), 1u);
    }  // the host's scene object is gone, with its pending callback
    // Loads again after its host is destroyed, so this time the host is already missing when the
    // load completes.
    orphan->load();
    net.advance(behaviour.latency);
    // No ad in this test was registered with this host; updating it shows that lost callbacks do
    // not fall back to another one.
    host.update();
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(SecondNetwork, DisposeDropsCallbacksAlreadyPosted) {
    auto ad = registered(net.createInterstitial("inter"));
    ad->load();
    net.advance(behaviour.latency);
    // The loaded callback is already waiting in the host at this point, so dispose must also
    // silence what was posted before it.
    ad->dispose();
    host.update();
    EXPECT_TRUE(rec.take().empty());
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(ad->show());
}

TEST_F(SecondNetwork, CallbacksAreReadWhenDelivered) {
    auto ad = net.createInterstitial("inter");
    ad->registerWith(host);
    ad->load();
    net.advance(behaviour.latency);
    // Had the callbacks been captured at the load or at its completion, "loaded" would be missed,
    // as none were set then.
    ad->setCallbacks(rec.callbacks());  // set after the load completed, before the update
    host.update();
    EXPECT_EQ(rec.take(), Events{"loaded"});
}

// --- banners ---

TEST_F(SecondNetwork, BannerShowsOnlyWhenLoadedAtTheSideAsked) {
    auto banner = registered(net.createAdView("banner", net2::BannerSize::Height50));
    banner->load();
    EXPECT_FALSE(banner->show(net2::BannerSide::Top)) << "not loaded yet";
    net.advance(behaviour.latency);
    EXPECT_TRUE(net.showing().empty()) << "a loaded banner waits for show()";

    EXPECT_TRUE(banner->show(net2::BannerSide::Bottom));
    // A copy, because later onlyShowing() calls replace the entry and the id is compared after the
    // banner has moved.
    const sim::ShowingAd bottom = onlyShowing();
    EXPECT_EQ(bottom.network, sim::NetworkId::Second);
    EXPECT_EQ(bottom.kind, AdKind::Banner);
    EXPECT_EQ(bottom.position, ScreenPosition::Bottom);
    EXPECT_EQ(bottom.size, (sim::BannerDims{0, 50, true}));

    // Calling show on a visible banner changes its side only: the id stays the same and no second
    // impression follows.
    EXPECT_TRUE(banner->show(net2::BannerSide::Top));
    EXPECT_EQ(onlyShowing().position, ScreenPosition::Top);
    EXPECT_EQ(onlyShowing().id, bottom.id) << "moved, not shown again";

    // Advances by no time at all, giving work due at the present moment its turn before the host's
    // update.
    net.advance(0.0);
    host.update();
    EXPECT_EQ(rec.take(), (Events{"loaded", "impression"})) << "one impression per appearance";

    banner->dispose();
    EXPECT_TRUE(net.showing().empty());
}

TEST_F(SecondNetwork, BannerFailureLeavesNothingOnScreen) {
    Behaviour failing;
    failing.outcome = sim::Outcome::Failure;
    failing.failMessage = "no banner today";
    net.setBehaviour(failing);
    auto banner = registered(net.createAdView("banner", net2::BannerSize::Height50));
    banner->load();
    net.advance(behaviour.latency);
    host.update();
    EXPECT_EQ(rec.take(), Events{"failed: no banner today"});
    EXPECT_FALSE(banner->show(net2::BannerSide::Top));
    EXPECT_TRUE(net.showing().empty());
}

TEST_F(SecondNetwork, BannerClick) {
    auto banner = registered(net.createAdView("banner", net2::BannerSize::Height50));
    banner->load();
    net.advance(behaviour.latency);
    banner->show(net2::BannerSide::Top);
    EXPECT_TRUE(net.click(onlyShowing().id));
    // The refused close leaves the banner in place and adds no event to the list below.
    EXPECT_FALSE(net.close(onlyShowing().id)) << "banners are disposed, not closed";
    net.advance(0.0);
    host.update();
    EXPECT_EQ(rec.take(), (Events{"loaded", "impression", "click"}));
}

// --- interstitials and rewarded videos ---

TEST_F(SecondNetwork, ShownInterstitialIsUsedUpAndClosesWithBothCallbacks) {
    auto ad = loadedInterstitial();
    EXPECT_TRUE(ad->show());
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(ad->show()) << "used up";
    // The local copy hides the fixture's member of the same name and keeps the id for the close
    // call.
    const sim::ShowingAd shown = onlyShowing();
    EXPECT_EQ(shown.kind, AdKind::Interstitial);
    EXPECT_EQ(shown.position, ScreenPosition::FullScreen);

    EXPECT_TRUE(net.close(shown.id));
    EXPECT_TRUE(net.showing().empty());
    net.advance(0.0);
    host.update();
    EXPECT_EQ(rec.take(), (Events{"impression", "closed", "activity destroyed"}));
}

TEST_F(SecondNetwork, ActivityDestroyedWithoutAClose) {
    auto ad = loadedInterstitial();
    ad->show();
    // Only the second of the two closing callbacks arrives this way, so code that waits for
    // "closed" alone would never learn that the ad has gone.
    EXPECT_TRUE(net.destroyActivity(onlyShowing().id));
    net.advance(0.0);
    host.update();
    EXPECT_EQ(rec.take(), (Events{"impression", "activity destroyed"}));
}

TEST_F(SecondNetwork, RewardedVideoClosesItselfWhenAutoCloseIsSet) {
    Behaviour autoClose;
    autoClose.autoCloseAfter = 2.0;
    net.setBehaviour(autoClose);
    auto video = registered(net.createRewardedVideo("rewarded"));
    video->load();
    net.advance(behaviour.latency);
    ASSERT_TRUE(video->show());
    EXPECT_EQ(onlyShowing().kind, AdKind::RewardedVideo);
    // The auto-close time runs from show(), not from the load: 1.99 leaves the video up and
    // another 0.01 completes the 2.0 seconds. The host is not updated in between, so all four
    // events arrive in one update.
    net.advance(1.99);
    EXPECT_EQ(net.showing().size(), 1u);
    net.advance(0.01);
    EXPECT_TRUE(net.showing().empty());
    host.update();
    EXPECT_EQ(rec.take(), (Events{"loaded", "impression", "closed", "activity destroyed"}));
}

// The manager disposes of the interstitial from its closed callback, inside the host's update.
TEST_F(SecondNetwork, CallbackMayDisposeItsAd) {
    auto ad = loadedInterstitial();
    net2::Callbacks callbacks = rec.callbacks();
    // Replaces the recorder's own closed callback, which is why "closed" is absent from the
    // expected list. The other callbacks still record, so "activity destroyed" is missing only
    // because of the dispose.
    callbacks.onClosed = [&] { ad->dispose(); };
    ad->setCallbacks(callbacks);
    ad->show();
    net.close(onlyShowing().id);
    net.advance(0.0);
    host.update();
    EXPECT_EQ(rec.take(), Events{"impression"}) << "disposed before its activity-destroyed callback";
}

TEST_F(SecondNetwork, NetworkKeepsAnAdTheGameDroppedWithoutDisposing) {
    auto ad = loadedInterstitial();
    ad->show();
    // The test's only pointer to the ad is gone, yet its later events must still arrive, so the
    // network has to hold the shown ad itself.
    ad.reset();  // replaced by a new interstitial while the shown one is on screen
    net.advance(1.0);
    const sim::ShowingAd shown = onlyShowing();
    net.close(shown.id);
    net.advance(0.0);
    host.update();
    EXPECT_EQ(rec.take(), (Events{"impression", "closed", "activity destroyed"}));
}

// --- the host itself ---

TEST(Net2Host, RunsWhatWasPostedBeforeTheUpdateInOrder) {
    net2::Host host;
    std::vector<int> ran;
    auto mailbox = host.mailbox().lock();
    mailbox->post([&] {
        ran.push_back(1);
        // Posted while an update is running, so it waits for the next one: the first update gives
        // 1, 2 and the second adds 3. A callback that keeps posting therefore cannot hold a single
        // update forever.
        host.mailbox().lock()->post([&] { ran.push_back(3); });
    });
    mailbox->post([&] { ran.push_back(2); });
    host.update();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    host.update();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(Net2Host, CallbackThatDestroysItsHostStopsTheRest) {
    auto host = std::make_unique<net2::Host>();
    std::vector<int> ran;
    // Only a weak pointer is kept, and each post locks it just for the call. A lasting strong
    // pointer would keep the mailbox alive and make the expired() check fail.
    std::weak_ptr<net2::Mailbox> weak = host->mailbox();
    weak.lock()->post([&] {
        ran.push_back(1);
        host.reset();
    });
    weak.lock()->post([&] { ran.push_back(2); });
    // The first callback resets the unique_ptr during the update, so the call goes through a plain
    // pointer taken beforehand. update() finds its host destroyed when that callback returns, and
    // must neither touch its members nor run the second callback.
    net2::Host* raw = host.get();
    raw->update();
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_TRUE(weak.expired());
}

}  // namespace
