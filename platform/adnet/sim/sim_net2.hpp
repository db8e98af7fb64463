#pragma once

// The simulated second ad network.
//
// What it models: net2::Network with test ads. Banners are 50 high and full width at the top or the bottom;
// interstitials and rewarded videos fill the screen until close() or, when Behaviour::autoCloseAfter is
// set, until they close by themselves. Loads end after Behaviour::latency.
//
// Threading: everything runs on the main thread, the control calls included. Callbacks reach the game only
// through the net2::Host each ad is registered with.
//
// Timing: advance() moves the simulated clock and posts every callback that fell due to its ad's host, in
// due order; the host's update() then runs them. A callback raised by a call (the impression of a show, the
// closed callback of close()) is posted at the next advance, like every other.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/adnet/net2.hpp"
#include "platform/adnet/sim/sim_types.hpp"

namespace platform::adnet::sim {

class SimNet2 final : public net2::Network {
  public:
    SimNet2(const Reachability& reachability, CallLog& log, Behaviour behaviour = {});
    ~SimNet2() override;
    SimNet2(const SimNet2&) = delete;
    SimNet2& operator=(const SimNet2&) = delete;

    // net2::Network
    void setChildDirected(bool childDirected) override;
    std::shared_ptr<net2::AdView> createAdView(const std::string& placementId,
                                               net2::BannerSize size) override;
    std::shared_ptr<net2::InterstitialAd> createInterstitial(const std::string& placementId) override;
    std::shared_ptr<net2::RewardedVideoAd> createRewardedVideo(const std::string& placementId) override;

    // Simulation control.
    void setBehaviour(const Behaviour& behaviour);  // applies to loads requested from now on
    Behaviour behaviour() const;
    void advance(double seconds);
    // How many appearances have begun so far: it changes exactly when something new comes on screen.
    std::uint64_t appearances() const;
    std::vector<ShowingAd> showing() const;  // shown banners and full-screen ads, oldest first
    // The same, written over `out` from `n` on (see putShown); `n` ends after the last.
    void showingInto(std::vector<ShowingAd>& out, std::size_t& n, bool reuse = true) const;
    // A fingerprint of showing(), built without the list (no allocation).
    std::uint64_t shownFingerprint() const;
    bool close(std::uint64_t showingId);            // a full-screen ad: closed, then activity-destroyed
    bool destroyActivity(std::uint64_t showingId);  // a full-screen ad gone without a close
    bool click(std::uint64_t showingId);

    struct Core;  // shared with the ad objects, which may outlive the network

  private:
    std::shared_ptr<Core> core_;
};

}  // namespace platform::adnet::sim
