#pragma once

// The simulated first ad network.
//
// What it models: net1::Network with test ads. Banners, interstitials and the one rewarded-video object
// behave as described in net1.hpp; loads end after Behaviour::latency; a shown rewarded video raises its
// reward Behaviour::videoLength seconds after it was shown, if it is still on screen; full-screen ads close
// through close() or, when Behaviour::autoCloseAfter is set, by themselves.
//
// Threading: a worker std::thread owned by this object raises every event (or, where a program has no
// threads, as in the browser, the caller's thread raises them inside advance() and flush(), in the same
// order: EventThread::Caller). The network's calls may come
// from any thread, the game's listeners included. The control calls (advance, flush, close, click,
// setBehaviour) belong to the main thread; never call flush() or destroy the network from a listener.
//
// Timing: advance() moves the simulated clock, applies what fell due (a banner appears, an ad is loaded)
// and hands the due events to the worker in due order; no event is raised between two advances, even one
// whose latency is zero (so a listener that loads again after each failure tries once per advance). flush()
// waits until the worker has raised every event handed to it, which makes tests deterministic.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/adnet/net1.hpp"
#include "platform/adnet/sim/sim_types.hpp"

namespace platform::adnet::sim {

enum class EventThread { Own, Caller };

class SimNet1 final : public net1::Network {
  public:
    SimNet1(const Reachability& reachability, CallLog& log, Behaviour behaviour = {},
            EventThread eventThread = EventThread::Own);
    ~SimNet1() override;
    SimNet1(const SimNet1&) = delete;
    SimNet1& operator=(const SimNet1&) = delete;

    // net1::Network. Loads work with or without initialize(), which is only recorded.
    void initialize(const std::string& appId) override;
    std::shared_ptr<net1::BannerView> createBanner(const std::string& adUnitId, net1::AdSize size,
                                                   net1::AdPosition position) override;
    std::shared_ptr<net1::InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    net1::RewardBasedVideoAd& rewardBasedVideo() override;

    // Simulation control.
    void setBehaviour(const Behaviour& behaviour);  // applies to loads requested from now on
    Behaviour behaviour() const;
    void advance(double seconds);
    void flush();
    // How many appearances have begun so far: it changes exactly when something new comes on screen.
    std::uint64_t appearances() const;
    std::vector<ShowingAd> showing() const;  // visible banners and full-screen ads, oldest first
    // The same, written over `out` from `n` on (see putShown); `n` ends after the last.
    void showingInto(std::vector<ShowingAd>& out, std::size_t& n, bool reuse = true) const;
    // A fingerprint of showing(): equal fingerprints, equal lists (but for a 64-bit hash collision). Cheap:
    // no list is built, nothing is allocated.
    std::uint64_t shownFingerprint() const;
    bool close(std::uint64_t showingId);  // a full-screen ad: raises closed; false if not showing
    bool click(std::uint64_t showingId);  // raises opening (banners) and leaving-application

    struct Core;  // shared with the ad objects, which may outlive the network

  private:
    std::shared_ptr<Core> core_;
};

}  // namespace platform::adnet::sim
