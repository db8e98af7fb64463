#include "app/ad_runtime.hpp"

#include <algorithm>

#include "game/ads/AdNetworks.hpp"

namespace app {

namespace sim = platform::adnet::sim;

sim::SimAdConfig adConfig(const std::string& mode, bool headless) {
    sim::SimAdConfig config;
    for (sim::Behaviour* b : {&config.first, &config.second, &config.video}) {
        if (mode == "nofill") b->outcome = sim::Outcome::NoFill;
        if (mode == "fail") b->outcome = sim::Outcome::Failure;
        if (headless) b->autoCloseAfter = kHeadlessAdSeconds;
    }
#if defined(__EMSCRIPTEN__)
    // The browser build has no threads: the first network raises its events as the frame advances it.
    config.firstEvents = sim::EventThread::Caller;
#endif
    return config;
}

AdRuntime::AdRuntime(const std::string& mode, bool headless)
    : sims_(adConfig(mode, headless)), headless_(headless) {
    if (mode == "offline") sims_.setReachable(false);
}

AdRuntime::~AdRuntime() {
    AdNetworks::install({});
}

void AdRuntime::attach(eng::Engine& engine) {
    AdNetworks::install({&sims_.first(), &sims_.second(), &sims_.video(), &sims_.reachability()});
    engine.addFrameHook([this](double dt) { afterFrame(dt); });
}

void AdRuntime::afterFrame(double dt) {
    if (headless_) {
        sims_.step(dt);  // waits for the first network's thread: the same run every time
    } else {
        sims_.advance(dt);
        sims_.pump();
    }
    // Only when something new came on screen: building the list each frame would allocate every frame.
    std::uint64_t appearances = sims_.appearances();
    if (appearances == appearances_) return;
    appearances_ = appearances;
    std::vector<sim::ShowingAd> now = sims_.showing();
    std::vector<std::uint64_t> ids;
    for (const sim::ShowingAd& ad : now) {
        // Showing ids are unique per network only.
        std::uint64_t key = (static_cast<std::uint64_t>(ad.network) << 56) | ad.id;
        ids.push_back(key);
        if (shown_ && std::find(seen_.begin(), seen_.end(), key) == seen_.end()) shown_(sim::describe(ad));
    }
    seen_ = std::move(ids);
}

bool AdRuntime::fullScreenShowing() const {
    for (const sim::ShowingAd& ad : sims_.showing())
        if (ad.position == sim::ScreenPosition::FullScreen) return true;
    return false;
}

}  // namespace app
