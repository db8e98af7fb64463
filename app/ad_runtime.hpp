// The simulated ad networks as the app runs them: made from the --ads mode, installed for the game's ad
// scripts, and advanced once per frame by the engine's frame hook.
//
// Modes: "fill" (every load fills), "nofill" (every load comes back empty), "fail" (every load fails with
// an error message), "offline" (the device has no connection: every load fails and no retry is scheduled).
// The headless runs close full-screen ads by themselves after a few simulated seconds (nobody is there to
// tap the close control) and wait for the first network's thread every frame, so a run is the same every
// time; the window leaves full-screen ads up until their close control is tapped.
//
// A full-screen ad pauses the game, as on a phone: the runtime is the engine's cover while one is up
// (the game's frame does not run; the networks go on with the real frame time), a tap on the ad's close
// control closes it, and so does the back key (and nothing else happens with that press). A tap on a
// banner is an ad click (behind the parental gate where the scene has one) and never reaches the game.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ad_overlay.hpp"
#include "engine/core/engine.hpp"
#include "platform/adnet/sim/sim_ad_networks.hpp"

namespace app {

// How long a full-screen ad stays up in a headless run, in simulated seconds.
inline constexpr double kHeadlessAdSeconds = 2.5;

// The networks' behaviour for a mode (see above); unknown modes behave as "fill".
platform::adnet::sim::SimAdConfig adConfig(const std::string& mode, bool headless);

class AdRuntime {
  public:
    AdRuntime(const std::string& mode, bool headless);
    ~AdRuntime();
    AdRuntime(const AdRuntime&) = delete;
    AdRuntime& operator=(const AdRuntime&) = delete;

    // Installs the networks for the ad scripts and advances them every frame of `engine`.
    void attach(eng::Engine& engine);

    platform::adnet::sim::SimAdNetworks& sims() { return sims_; }
    // Whether a full-screen ad (interstitial or video) covers the game now.
    bool fullScreenShowing() const;
    // Closes the topmost full-screen ad; false when none is up.
    bool closeFullScreen();
    // The ad's close control in screen pixels of `engine`'s camera, if a full-screen ad is up.
    std::optional<eng::Rect> closeControl(const eng::Camera& camera) const;
    // Called once for each ad that appears (banner or full screen), with a short description.
    void onAdShown(std::function<void(const std::string&)> f) { shown_ = std::move(f); }

  private:
    void afterFrame(double dt);
    // What the overlay shows over `camera`'s view (the presses' hit tests), laid out again only when what
    // the networks show or the view changes: a press allocates nothing for it.
    const std::vector<AdOverlayItem>& items(const eng::Camera& camera) const;

    platform::adnet::sim::SimAdNetworks sims_;
    bool headless_ = true;
    std::uint64_t appearances_ = 0;       // appearances reported so far
    std::vector<std::uint64_t> seen_;     // showing ids already reported, per frame
    std::vector<std::uint64_t> seenNow_;  // the next seen_, in storage kept from change to change
    // What the networks show, read in place whenever that changes (afterFrame, fullScreenShowing, items).
    mutable std::vector<platform::adnet::sim::ShowingAd> showing_;
    std::function<void(const std::string&)> shown_;
    std::string shownText_;  // the description handed to shown_, in storage kept from ad to ad
    // Whether a full-screen ad is up, found again whenever what the networks show changes (a frame in
    // which nothing came or went builds no list).
    bool covering_ = false;
    std::uint64_t fingerprint_ = 0;  // of what was on screen when covering_ was found
    // fullScreenShowing()'s answer and the fingerprint it was found at.
    mutable bool fullScreen_ = false;
    mutable bool fullScreenKnown_ = false;
    mutable std::uint64_t fullScreenFingerprint_ = 0;
    // items()'s answer and what it was laid out for.
    mutable std::vector<AdOverlayItem> items_;
    mutable std::uint64_t itemsFingerprint_ = 0;
    mutable OverlayBox itemsView_{};
    mutable bool itemsKnown_ = false;
};

}  // namespace app
