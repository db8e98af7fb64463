// Loading across the three simulated networks: one table of behaviours, run against every kind of ad.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "adnet_test_support.hpp"
#include "platform/adnet/sim/sim_ad_networks.hpp"

namespace {

using namespace platform::adnet;
using sim::Behaviour;
using sim::NetworkId;
using sim::Outcome;
using sim::SimAdNetworks;

// One kind of ad driven through its network's interface; results() lists the outcomes that reached the
// game so far, as "loaded" or "failed: <message>".
struct Probe {
    // Probes are owned through std::unique_ptr<Probe>, so the destructor must be virtual for the
    // derived members to be destroyed.
    virtual ~Probe() = default;
    virtual void load(const std::string& id) = 0;
    // Each call hands over only what no earlier call returned. The load test relies on this when
    // it calls it again to prove that nothing more arrived.
    virtual std::vector<std::string> results() = 0;
};

struct FirstInterstitial : Probe {
    explicit FirstInterstitial(SimAdNetworks& n) : nets(n) {}
    void load(const std::string& id) override {
        ad = nets.first().createInterstitial(id);
        // Subscribing comes before loadAd, so the recorder is already listening at whatever moment
        // the result comes.
        sub = ad->subscribe(rec.listener());
        ad->loadAd(net1::AdRequest{});
    }
    std::vector<std::string> results() override { return rec.take(); }
    SimAdNetworks& nets;
    adnet_test::Net1Recorder rec;
    std::shared_ptr<net1::InterstitialAd> ad;
    // Declared last and so destroyed first, before the ad and before the recorder whose listener
    // it was made with.
    net1::Subscription sub;
};

struct FirstBanner : Probe {
    explicit FirstBanner(SimAdNetworks& n) : nets(n) {}
    void load(const std::string& id) override {
        // Any size and corner would do here, since only the load result is checked.
        ad = nets.first().createBanner(id, net1::AdSize::banner(), net1::AdPosition::TopLeft);
        sub = ad->subscribe(rec.listener());
        ad->loadAd(net1::AdRequest{});
    }
    std::vector<std::string> results() override { return rec.take(); }
    SimAdNetworks& nets;
    adnet_test::Net1Recorder rec;
    std::shared_ptr<net1::BannerView> ad;
    net1::Subscription sub;
};

struct FirstRewarded : Probe {
    explicit FirstRewarded(SimAdNetworks& n) : nets(n) {}
    void load(const std::string& id) override {
        // This ad is reached through the network instead of being created per id. The probe
        // therefore holds only the subscription, and the id goes to loadAd.
        sub = nets.first().rewardBasedVideo().subscribe(rec.listener());
        nets.first().rewardBasedVideo().loadAd(
            net1::AdRequest::Builder().tagForChildDirectedTreatment(true).build(), id);
    }
    std::vector<std::string> results() override { return rec.take(); }
    SimAdNetworks& nets;
    adnet_test::Net1Recorder rec;
    net1::Subscription sub;
};

// The second network's ads share registerWith, setCallbacks and load, so one probe serves them
// all. Only the creating call differs, and it is passed in as a function.
template <typename Ad>
struct SecondAd : Probe {
    using Create = std::function<std::shared_ptr<Ad>(SimAdNetworks&, const std::string&)>;
    SecondAd(SimAdNetworks& n, Create c) : nets(n), create(std::move(c)) {}
    void load(const std::string& id) override {
        ad = create(nets, id);
        // Without a registered host the callbacks would be lost and the probe would report
        // nothing, so this has to precede the load.
        ad->registerWith(host);
        ad->setCallbacks(rec.callbacks());
        ad->load();
    }
    std::vector<std::string> results() override {
        // Callbacks wait in the host until its update. Without this call results() would stay
        // empty even after a successful load.
        host.update();
        return rec.take();
    }
    SimAdNetworks& nets;
    Create create;
    net2::Host host;
    adnet_test::Net2Recorder rec;
    std::shared_ptr<Ad> ad;
};

// The video network has no load call: start-up fills the placement, and "loaded" means it is ready.
struct VideoPlacement : Probe {
    explicit VideoPlacement(SimAdNetworks& n) : nets(n) {}
    // The id is used as the game id, not as a placement name; results() asks about the placement
    // "video" whatever the id. An empty id leaves the network without a start-up, which is how the
    // EmptyId case ends up not ready.
    void load(const std::string& id) override { nets.video().initialize(id, false); }
    std::vector<std::string> results() override {
        // Readiness is a state that lasts, while the other probes report events. The flag turns it
        // into a single "loaded"; without it the load test's final check would see a second
        // result.
        if (nets.video().isReady("video") && !reported) {
            reported = true;
            return {"loaded"};
        }
        return {};
    }
    SimAdNetworks& nets;
    bool reported = false;
};

// Holds a factory and not a probe, because each test builds its own SimAdNetworks and the probe
// keeps a reference to it.
struct AdType {
    const char* name;
    NetworkId network;
    std::function<std::unique_ptr<Probe>(SimAdNetworks&)> make;
};

// A row's position is the first parameter of AdLoad, so a new row is only run once the first Range
// in the instantiation below is widened. The list is built on first use, which keeps it
// independent of the order of static initialisation.
const std::vector<AdType>& adTypes() {
    static const std::vector<AdType> types = {
        {"FirstInterstitial", NetworkId::First,
         [](SimAdNetworks& n) { return std::make_unique<FirstInterstitial>(n); }},
        {"FirstBanner", NetworkId::First, [](SimAdNetworks& n) { return std::make_unique<FirstBanner>(n); }},
        {"FirstRewarded", NetworkId::First,
         [](SimAdNetworks& n) { return std::make_unique<FirstRewarded>(n); }},
        {"SecondBanner", NetworkId::Second,
         [](SimAdNetworks& n) {
             return std::make_unique<SecondAd<net2::AdView>>(n, [](SimAdNetworks& s, const std::string& id) {
                 return s.second().createAdView(id, net2::BannerSize::Height50);
             });
         }},
        {"SecondInterstitial", NetworkId::Second,
         [](SimAdNetworks& n) {
             return std::make_unique<SecondAd<net2::InterstitialAd>>(
                 n,
                 [](SimAdNetworks& s, const std::string& id) { return s.second().createInterstitial(id); });
         }},
        {"SecondRewarded", NetworkId::Second,
         [](SimAdNetworks& n) {
             return std::make_unique<SecondAd<net2::RewardedVideoAd>>(
                 n,
                 [](SimAdNetworks& s, const std::string& id) { return s.second().createRewardedVideo(id); });
         }},
        {"VideoPlacement", NetworkId::Video,
         [](SimAdNetworks& n) { return std::make_unique<VideoPlacement>(n); }},
    };
    return types;
}

struct LoadCase {
    const char* name;
    Outcome outcome;
    bool reachable;
    std::string id;
    double latency;
    std::optional<std::string> failure;  // nothing: the ad loads
};

// A row's position is the second parameter of AdLoad. Offline and EmptyId keep the outcome at
// Fill, so the failure they expect can only come from the connection or the id. LongLatency uses
// 2.25 so that a fixed wait of 0.5 would not pass.
const std::vector<LoadCase>& loadCases() {
    static const std::vector<LoadCase> cases = {
        {"Fill", Outcome::Fill, true, "ad-1", 0.5, std::nullopt},
        {"NoFill", Outcome::NoFill, true, "ad-1", 0.5, sim::kNoFillMessage},
        {"Failure", Outcome::Failure, true, "ad-1", 0.5, "Server said no"},
        {"Offline", Outcome::Fill, false, "ad-1", 0.5, sim::kOfflineMessage},
        {"EmptyId", Outcome::Fill, true, "", 0.5, sim::kEmptyIdMessage},
        {"LongLatency", Outcome::Fill, true, "ad-1", 2.25, std::nullopt},
    };
    return cases;
}

// The parameters are indexes into the two tables, not the rows themselves: (3, 1) is SecondBanner
// with NoFill.
class AdLoad : public testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {
  protected:
    const AdType& type() const { return adTypes()[std::get<0>(GetParam())]; }
    const LoadCase& loadCase() const { return loadCases()[std::get<1>(GetParam())]; }
};

TEST_P(AdLoad, ResultArrivesAfterTheLatencyAndMatchesTheBehaviour) {
    const LoadCase& c = loadCase();
    Behaviour behaviour;
    behaviour.outcome = c.outcome;
    // Set for every case but expected only in the Failure row, whose text in loadCases() must stay
    // the same as this one.
    behaviour.failMessage = "Server said no";
    behaviour.latency = c.latency;
    SimAdNetworks nets;
    // Behaviour and connection are in place before the load, because the outcome is fixed at the
    // request.
    nets.setBehaviour(type().network, behaviour);
    nets.setReachable(c.reachable);
    std::unique_ptr<Probe> probe = type().make(nets);

    probe->load(c.id);
    // Two steps bracket the latency: for 0.5 the clock stands at 0.49 for the first check and
    // reaches 0.5 for the second.
    nets.step(c.latency - 0.01);
    EXPECT_TRUE(probe->results().empty()) << "a result before the latency has passed";

    nets.step(0.01);
    std::vector<std::string> expected;
    // For NoFill, a FirstBanner expects one "failed: " entry with the no-fill message, while a
    // VideoPlacement expects an empty list, since it has no failure callback to report through.
    if (!c.failure) {
        expected = {"loaded"};
    } else if (type().network != NetworkId::Video) {
        expected = {std::string("failed: ") + *c.failure};
    }  // a video placement that cannot fill just stays not ready
    EXPECT_EQ(probe->results(), expected);

    // Exactly one result per load, and nothing later.
    nets.step(10.0);
    EXPECT_TRUE(probe->results().empty());
}

// Combines 7 kinds of ad with 6 cases into 42 tests. The ends of the ranges are excluded and must
// not exceed the table sizes, as the tables are indexed without a bounds check.
INSTANTIATE_TEST_SUITE_P(AllNetworks, AdLoad,
                         testing::Combine(testing::Range<std::size_t>(0, 7),
                                          testing::Range<std::size_t>(0, 6)),
                         [](const testing::TestParamInfo<AdLoad::ParamType>& info) {
                             // Gives names such as SecondBanner_NoFill. GoogleTest wants them
                             // unique and made of letters, digits and underscores, so the names in
                             // both tables must keep to that.
                             return std::string(adTypes()[std::get<0>(info.param)].name) + "_" +
                                    loadCases()[std::get<1>(info.param)].name;
                         });

// A behaviour applies to its own network only.
TEST(AdLoadBehaviour, SettingOneNetworkLeavesTheOthersFilling) {
    SimAdNetworks nets;
    Behaviour noFill;
    noFill.outcome = Outcome::NoFill;
    nets.setBehaviour(NetworkId::Second, noFill);

    // All three probes share one SimAdNetworks, so a behaviour leaking from one network to another
    // would show in their results.
    FirstInterstitial first(nets);
    SecondAd<net2::InterstitialAd> second(
        nets, [](SimAdNetworks& s, const std::string& id) { return s.second().createInterstitial(id); });
    VideoPlacement video(nets);
    first.load("a");
    second.load("b");
    video.load("c");
    nets.step(1.0);

    EXPECT_EQ(first.results(), std::vector<std::string>{"loaded"});
    EXPECT_EQ(second.results(), std::vector<std::string>{std::string("failed: ") + sim::kNoFillMessage});
    EXPECT_EQ(video.results(), std::vector<std::string>{"loaded"});
    EXPECT_EQ(nets.behaviour(NetworkId::First).outcome, Outcome::Fill);
}

// The outcome is fixed when the load is requested; a later change of behaviour or connection is for later
// loads.
TEST(AdLoadBehaviour, OutcomeIsDecidedWhenTheLoadIsRequested) {
    SimAdNetworks nets;
    FirstInterstitial first(nets);
    first.load("a");
    Behaviour noFill;
    noFill.outcome = Outcome::NoFill;
    // Both changes are made while the load is still pending. Either of them would make a load
    // requested now fail, yet the earlier one must still report "loaded".
    nets.setBehaviour(NetworkId::First, noFill);
    nets.setReachable(false);
    nets.step(1.0);
    EXPECT_EQ(first.results(), std::vector<std::string>{"loaded"});
}

}  // namespace
