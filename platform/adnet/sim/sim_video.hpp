#pragma once

// The simulated video ad network.
//
// What it models: video::Network with test videos. After initialize() with a non-empty game identifier,
// every configured placement tries to fill Behaviour::latency seconds later: it becomes ready when the
// behaviour is Fill and the device is reachable at that moment, and otherwise tries again
// Behaviour::retryAfter seconds later. A shown video stays on screen until close() or, when
// Behaviour::autoCloseAfter is set, until it closes by itself; it finished if it was on screen for at least
// Behaviour::videoLength seconds and was skipped otherwise. Its placement refills `latency` seconds after it
// closes. Showing content that is not a showable ad, or while offline, fails.
//
// Threading: everything runs on the main thread. Finish callbacks are posted and run inside pump().
//
// Timing: fills, refills and auto-closes happen inside advance(); a finish callback is posted when its video
// closes and runs at the next pump().

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/adnet/sim/sim_types.hpp"
#include "platform/adnet/video.hpp"

namespace platform::adnet::sim {

class SimVideo final : public video::Network {
  public:
    SimVideo(const Reachability& reachability, CallLog& log, Behaviour behaviour = {},
             std::vector<std::string> placements = {"video", "rewardedVideo"});
    ~SimVideo() override;
    SimVideo(const SimVideo&) = delete;
    SimVideo& operator=(const SimVideo&) = delete;

    // video::Network. Only the first initialize() counts; later ones are only recorded.
    void setChildDirected(bool childDirected) override;
    void initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override;
    bool isReady(const std::string& placementId) const override;
    std::shared_ptr<video::PlacementContent> placementContent(const std::string& placementId) override;
    void pump() override;

    // Simulation control.
    void setBehaviour(const Behaviour& behaviour);  // fill attempts from now on use it
    Behaviour behaviour() const;
    void advance(double seconds);
    // How many appearances have begun so far: it changes exactly when something new comes on screen.
    std::uint64_t appearances() const;
    std::vector<ShowingAd> showing() const;  // videos on screen, oldest first
    // The same, written over `out` from `n` on (see putShown); `n` ends after the last.
    void showingInto(std::vector<ShowingAd>& out, std::size_t& n, bool reuse = true) const;
    // A fingerprint of showing(), built without the list (no allocation).
    std::uint64_t shownFingerprint() const;
    bool close(std::uint64_t showingId);

    struct Core;  // shared with the content objects, which may outlive the network

  private:
    std::shared_ptr<Core> core_;
};

}  // namespace platform::adnet::sim
