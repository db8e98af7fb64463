#include "app/ad_runtime.hpp"

#include <algorithm>

#include "app/ad_overlay.hpp"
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
    eng::Engine* e = &engine;
    eng::Cover cover;
    cover.covering = [this] { return covering_; };
    cover.pointer = [this, e](const eng::PointerEvent& p) {
        if (p.kind != eng::PointerEvent::Kind::Down) return;
        const eng::Rect view = e->camera().viewport();
        const std::vector<AdOverlayItem> items =
            adOverlay(sims_.showing(), {view.minX, view.minY, view.maxX - view.minX, view.maxY - view.minY});
        if (auto hit = closeHit(items, p.screen.x, p.screen.y)) sims_.close(*hit);
        covering_ = fullScreenShowing();
    };
    cover.back = [this] { closeFullScreen(); };
    engine.setCover(std::move(cover));
}

bool AdRuntime::closeFullScreen() {
    std::vector<sim::ShowingAd> now = sims_.showing();
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (it->position == sim::ScreenPosition::FullScreen) {
            sims_.close(*it);
            covering_ = fullScreenShowing();
            return true;
        }
    return false;
}

std::optional<eng::Rect> AdRuntime::closeControl(const eng::Camera& camera) const {
    const eng::Rect view = camera.viewport();
    const std::vector<AdOverlayItem> items =
        adOverlay(sims_.showing(), {view.minX, view.minY, view.maxX - view.minX, view.maxY - view.minY});
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->fullScreen) {
            const OverlayBox& c = it->closeBox;
            return eng::Rect{c.x, c.y, c.x + c.w, c.y + c.h};
        }
    return std::nullopt;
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
    if (covering_) covering_ = fullScreenShowing();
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
    covering_ = fullScreenShowing();
}

bool AdRuntime::fullScreenShowing() const {
    for (const sim::ShowingAd& ad : sims_.showing())
        if (ad.position == sim::ScreenPosition::FullScreen) return true;
    return false;
}

}  // namespace app
