#include "app/ad_runtime.hpp"

#include <algorithm>

#include "app/ad_overlay.hpp"
#include "game/ads/AdNetworks.hpp"
#include "game/frontend/ParentalGate.hpp"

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
    // Room for what shows at most at once (a banner under a full-screen ad, and one more), so that the
    // frames in which ads come and go allocate nothing.
    constexpr std::size_t kAtOnce = 3;
    sim::makeShownRoom(showing_, kAtOnce);
    makeAdOverlayRoom(items_, kAtOnce);
    seen_.reserve(kAtOnce);
    seenNow_.reserve(kAtOnce);
    shownText_.reserve(128);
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
        if (auto hit = closeHit(items(e->camera()), p.screen.x, p.screen.y)) sims_.close(*hit);
        covering_ = fullScreenShowing();
    };
    cover.back = [this] { closeFullScreen(); };
    // A tap on a banner is the banner's, as on a native view over the game: an ad click, behind the
    // scene's parental gate where it has one, and never a touch of the game.
    cover.takes = [this, e](const eng::PointerEvent& p) {
        std::optional<sim::ShowingAd> hit = bannerHit(items(e->camera()), p.screen.x, p.screen.y);
        if (!hit) return false;
        ParentalGate::Guard([this, ad = *hit] { sims_.click(ad); });
        return true;
    };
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

const std::vector<AdOverlayItem>& AdRuntime::items(const eng::Camera& camera) const {
    const eng::Rect v = camera.viewport();
    const OverlayBox view{v.minX, v.minY, v.maxX - v.minX, v.maxY - v.minY};
    const std::uint64_t fingerprint = sims_.shownFingerprint();
    if (!itemsKnown_ || fingerprint != itemsFingerprint_ || !(view == itemsView_)) {
        sims_.showingInto(showing_);
        adOverlayInto(showing_, view, items_);
        itemsFingerprint_ = fingerprint;
        itemsView_ = view;
        itemsKnown_ = true;
    }
    return items_;
}

std::optional<eng::Rect> AdRuntime::closeControl(const eng::Camera& camera) const {
    const std::vector<AdOverlayItem>& items = this->items(camera);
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
    // Only when what is on screen changed: building the list each frame would allocate every frame.
    const std::uint64_t fingerprint = sims_.shownFingerprint();
    if (fingerprint == fingerprint_) return;
    fingerprint_ = fingerprint;
    covering_ = fullScreenShowing();
    std::uint64_t appearances = sims_.appearances();
    if (appearances == appearances_) return;
    appearances_ = appearances;
    sims_.showingInto(showing_);
    seenNow_.clear();
    for (const sim::ShowingAd& ad : showing_) {
        // Showing ids are unique per network only.
        std::uint64_t key = (static_cast<std::uint64_t>(ad.network) << 56) | ad.id;
        seenNow_.push_back(key);
        if (shown_ && std::find(seen_.begin(), seen_.end(), key) == seen_.end()) {
            sim::describeInto(shownText_, ad);
            shown_(shownText_);
        }
    }
    seen_.swap(seenNow_);
}

bool AdRuntime::fullScreenShowing() const {
    // Asked every frame (the autoplay's bot, the tests): the list is read only when the screen changed.
    const std::uint64_t fingerprint = sims_.shownFingerprint();
    if (fullScreenKnown_ && fingerprint == fullScreenFingerprint_) return fullScreen_;
    fullScreen_ = false;
    sims_.showingInto(showing_);
    for (const sim::ShowingAd& ad : showing_)
        if (ad.position == sim::ScreenPosition::FullScreen) fullScreen_ = true;
    fullScreenFingerprint_ = fingerprint;
    fullScreenKnown_ = true;
    return fullScreen_;
}

}  // namespace app
