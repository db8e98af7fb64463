/*
 * Simulates an ad network on a clock that moves when advance() is called. The game's handles pass
 * their load, show and dispose calls to the shared core, which logs them, changes the ad's state
 * at once and puts later effects on a timeline. advance() runs what is due and posts events to the
 * mailbox of the ad's host, from where deliver() calls the game's function. An ad must be
 * registered before an event falls due, or that event is dropped, and must have loaded before it
 * can be shown.
 */
#include "platform/adnet/sim/sim_net2.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

namespace platform::adnet::sim {

namespace {

using detail::Micros;

enum class EventType { Loaded, Failed, Impression, Click, Closed, ActivityDestroyed };

// The mailbox is held weakly, so a registered ad does not keep it alive. Once it is gone, or
// before any registration, lock() yields null and events are dropped.
struct AdState {
    AdKind kind = AdKind::None;
    detail::AdString placementId;
    std::weak_ptr<net2::Mailbox> mailbox;  // of the host it is registered with
    net2::Callbacks callbacks;
    ScreenPosition position = ScreenPosition::FullScreen;
    BannerDims size;
    // A full-screen ad uses this up when shown and needs another load; a banner keeps it until
    // disposed of.
    bool loaded = false;
    bool disposed = false;
    std::uint64_t showingId = 0;  // non-zero while on screen
};

// What a pending action of the timeline does when it falls due.
enum class Action {
    Post,             // post `type`'s callback
    FinishLoad,       // the load ends: loaded, or failed with `message`
    CloseWhileShown,  // close the ad if it still shows appearance `showingId` (a self-closing ad)
};

// One pending action. The timeline's slots are used again (their texts keep their storage), so that
// scheduling allocates nothing once as many actions have been pending at once.
struct Scheduled {
    bool pending = false;
    Micros due = 0;
    std::uint64_t seq = 0;  // order of scheduling: actions due at the same time run in this order
    Action action = Action::Post;
    std::shared_ptr<AdState> ad;
    EventType type = EventType::Loaded;
    std::uint64_t showingId = 0;
    bool failed = false;
    std::string message;
};

// Copied out before the call: a callback may replace the ad's callbacks or dispose of it.
void deliver(const AdState& ad, EventType type, const std::string& message) {
    // Checked here as well as in post(): the game may dispose of the ad after the event was posted
    // but before the host runs it.
    if (ad.disposed) return;
    const net2::Callbacks& c = ad.callbacks;
    std::function<void()> plain;
    switch (type) {
        case EventType::Loaded:
            plain = c.onLoaded;
            break;
        case EventType::Impression:
            plain = c.onImpression;
            break;
        case EventType::Click:
            plain = c.onClick;
            break;
        case EventType::Closed:
            plain = c.onClosed;
            break;
        case EventType::ActivityDestroyed:
            plain = c.onActivityDestroyed;
            break;
        case EventType::Failed:
            if (auto failed = c.onFailed) failed(message);
            return;
    }
    if (plain) plain();
}

}  // namespace

struct SimNet2::Core {
    Core(const Reachability& reachability, CallLog& log, Behaviour behaviour)
        : reachability(reachability), log(log), behaviour(std::move(behaviour)) {
        timeline.reserve(16);
        ads.reserve(16);
    }

    const Reachability& reachability;
    CallLog& log;
    Behaviour behaviour;
    Micros now = 0;
    std::uint64_t nextSeq = 0;
    bool childDirected = false;  // the audience setting, recorded on every call made under it
    // Starts at 1 because a showing id of 0 means off screen. Ids are not reused, so they also
    // give the order of appearance.
    std::uint64_t nextShowingId = 1;
    // Pending actions (slots with `pending` set), run by (due time, order of scheduling) in advance().
    std::vector<Scheduled> timeline;
    std::vector<std::shared_ptr<AdState>> ads;  // every live ad: the network keeps what it made

    // Resets what a former action may have left in the slot. Callers complete the action through
    // the returned reference, and must do so before the next at(), which may move the slots.
    Scheduled& at(Micros due, Action action, const std::shared_ptr<AdState>& ad, EventType type) {
        Scheduled* slot = &detail::takeSlot(timeline, due, nextSeq++);
        slot->action = action;
        slot->ad = ad;
        slot->type = type;
        slot->showingId = 0;
        slot->failed = false;
        slot->message.clear();
        return *slot;
    }

    void run(Scheduled& s) {
        // The clock stands at the action's due time while it runs, so what it schedules counts
        // from then. With autoCloseAfter at 3 s and one advance(10) right after the show, the
        // close and its callbacks are all due at 3 s and run in that same advance.
        now = s.due;
        // Its slot is free before the action runs: an action that schedules another may take it (and
        // may move the timeline's storage).
        std::shared_ptr<AdState> ad = std::move(s.ad);
        s.pending = false;
        switch (s.action) {
            case Action::Post:
                post(ad, s.type);
                break;
            case Action::FinishLoad:
                if (s.failed) {
                    post(ad, EventType::Failed, s.message);
                    break;
                }
                if (!ad->disposed) ad->loaded = true;
                post(ad, EventType::Loaded);
                break;
            case Action::CloseWhileShown:
                // An ad closed by hand leaves its timer pending. If it showed as 4 and now shows
                // as 7, the timer carrying 4 finds no match and does nothing. `s` must not be read
                // after closeNow(), which may move the slots.
                if (ad->showingId == s.showingId) closeNow(ad, true);  // last: it schedules
                break;
        }
    }

    // Hands the event to the host without calling the game. The lambda gets the ad back as an
    // untyped pointer, so its cast relies on `ad` being the target passed below.
    void post(const std::shared_ptr<AdState>& ad, EventType type, const std::string& message = {}) {
        if (ad->disposed) return;
        if (std::shared_ptr<net2::Mailbox> mailbox = ad->mailbox.lock())
            mailbox->post(
                [](const void* target, int code, const std::string& text) {
                    deliver(*static_cast<const AdState*>(target), static_cast<EventType>(code), text);
                },
                ad, static_cast<int>(type), message);
    }

    // Due at once, yet it still waits in the timeline: scheduled between advances it goes out in
    // the next one, scheduled by a running action it goes out in the current one.
    void soon(const std::shared_ptr<AdState>& ad, EventType type) { at(now, Action::Post, ad, type); }

    AdCall call(const AdState& ad, CallType type) const {
        AdCall c;
        c.network = NetworkId::Second;
        c.type = type;
        c.kind = ad.kind;
        c.childDirected = childDirected;
        return c;
    }
    // Recorded with the ad's identifier, without copying it into the call.
    void record(const AdState& ad, CallType type) { log.record(call(ad, type), ad.placementId); }

    // A banner is 0 wide because fullWidth replaces the width. In the log, the Create call alone
    // carries the size.
    std::shared_ptr<AdState> create(AdKind kind, const std::string& placementId) {
        auto ad = detail::makeShared<AdState>();
        ad->kind = kind;
        ad->placementId.assign(placementId.data(), placementId.size());
        AdCall c = call(*ad, CallType::Create);
        if (kind == AdKind::Banner) {
            ad->size = BannerDims{0, 50, true};
            c.size = ad->size;
        }
        log.record(c, ad->placementId);
        ads.push_back(ad);
        return ad;
    }

    // The outcome is settled now, so a change of behaviour or reachability during the latency does
    // not affect it. The failure text is copied because it may point into `behaviour`. Loading a
    // disposed ad is logged but schedules nothing.
    void load(const std::shared_ptr<AdState>& ad) {
        record(*ad, CallType::Load);
        if (ad->disposed) return;
        Scheduled& done =
            at(now + detail::toMicros(behaviour.latency), Action::FinishLoad, ad, EventType::Loaded);
        if (const char* failure = detail::loadFailureText(behaviour, reachability, ad->placementId)) {
            done.failed = true;
            done.message.assign(failure);
        }
    }

    // Logged even when refused. Showing a banner that is already up just sets its position: it
    // keeps its showing id, raises no second impression and does not count as a new appearance.
    bool showBanner(const std::shared_ptr<AdState>& ad, net2::BannerSide side) {
        AdCall c = call(*ad, CallType::Show);
        c.position = side == net2::BannerSide::Top ? ScreenPosition::Top : ScreenPosition::Bottom;
        log.record(c, ad->placementId);
        if (ad->disposed || !ad->loaded) return false;
        ad->position = *c.position;
        if (ad->showingId == 0) {
            ad->showingId = nextShowingId++;
            soon(ad, EventType::Impression);
        }
        return true;
    }

    // Refused while the ad is still on screen, unlike a banner. Success consumes the load, so the
    // next show needs another one.
    bool showFullScreen(const std::shared_ptr<AdState>& ad) {
        record(*ad, CallType::Show);
        if (ad->disposed || !ad->loaded || ad->showingId != 0) return false;
        ad->loaded = false;
        ad->showingId = nextShowingId++;
        // Scheduled ahead of the close, so that even with autoCloseAfter at 0 the impression comes
        // before closed and activity-destroyed.
        soon(ad, EventType::Impression);
        if (behaviour.autoCloseAfter) {
            at(now + detail::toMicros(*behaviour.autoCloseAfter), Action::CloseWhileShown, ad,
               EventType::Closed)
                .showingId = ad->showingId;
        }
        return true;
    }

    // The ad leaves the screen at once, while its callbacks wait in the timeline. With `closed`
    // false, ActivityDestroyed is the sole event.
    void closeNow(const std::shared_ptr<AdState>& ad, bool closed) {
        ad->showingId = 0;
        if (closed) soon(ad, EventType::Closed);
        soon(ad, EventType::ActivityDestroyed);
    }

    // Pending actions stay in the timeline; when due, they find the ad disposed of or its showing
    // id 0 and have no effect.
    void dispose(AdState& ad) {
        record(ad, CallType::Destroy);
        ad.disposed = true;
        ad.loaded = false;
        ad.showingId = 0;
    }

    std::shared_ptr<AdState> onScreen(std::uint64_t showingId) const {
        // Ads off screen have showing id 0, so a search for 0 would return one of those.
        if (showingId == 0) return nullptr;
        for (const auto& ad : ads)
            if (ad->showingId == showingId) return ad;
        return nullptr;
    }

    std::shared_ptr<AdState> fullScreen(std::uint64_t showingId) const {
        std::shared_ptr<AdState> ad = onScreen(showingId);
        return ad && ad->kind != AdKind::Banner ? ad : nullptr;
    }

    // Drops what was disposed of, or what the game no longer holds and nobody can see.
    void prune() {
        // A count of 1 means this list is the last owner. A pending action owns its ad too, so an
        // ad whose handle was dropped during a load stays until the load has ended.
        std::erase_if(ads, [](const std::shared_ptr<AdState>& ad) {
            return ad->disposed || (ad.use_count() == 1 && ad->showingId == 0);
        });
    }
};

namespace {

using Core = SimNet2::Core;

// What the three ad classes share. Once the network is destroyed the core no longer locks: load()
// and dispose() do nothing and showing returns false, while the handle's own state stays readable.
class AdHandle {
  protected:
    AdHandle(std::weak_ptr<Core> core, std::shared_ptr<AdState> state)
        : core_(std::move(core)), state_(std::move(state)) {}

    void registerWithHost(net2::Host& host) {
        if (auto core = core_.lock()) core->record(*state_, CallType::Register);
        state_->mailbox = host.mailbox();
    }
    void load() {
        if (auto core = core_.lock()) core->load(state_);
    }
    void dispose() {
        if (auto core = core_.lock()) core->dispose(*state_);
    }
    bool showFullScreen() {
        auto core = core_.lock();
        return core && core->showFullScreen(state_);
    }

    std::weak_ptr<Core> core_;
    std::shared_ptr<AdState> state_;
};

class SimAdView final : public net2::AdView, private AdHandle {
  public:
    SimAdView(std::weak_ptr<Core> core, std::shared_ptr<AdState> state)
        : AdHandle(std::move(core), std::move(state)) {}
    void registerWith(net2::Host& host) override { registerWithHost(host); }
    void setCallbacks(net2::Callbacks callbacks) override { state_->callbacks = std::move(callbacks); }
    // The qualifier is needed, here and in dispose(): a plain load() would call this override
    // again without end.
    void load() override { AdHandle::load(); }
    void dispose() override { AdHandle::dispose(); }
    bool show(net2::BannerSide side) override {
        auto core = core_.lock();
        return core && core->showBanner(state_, side);
    }
};

class SimInterstitial final : public net2::InterstitialAd, private AdHandle {
  public:
    SimInterstitial(std::weak_ptr<Core> core, std::shared_ptr<AdState> state)
        : AdHandle(std::move(core), std::move(state)) {}
    void registerWith(net2::Host& host) override { registerWithHost(host); }
    void setCallbacks(net2::Callbacks callbacks) override { state_->callbacks = std::move(callbacks); }
    void load() override { AdHandle::load(); }
    void dispose() override { AdHandle::dispose(); }
    bool isLoaded() const override { return state_->loaded; }
    bool show() override { return showFullScreen(); }
};

class SimRewardedVideo final : public net2::RewardedVideoAd, private AdHandle {
  public:
    SimRewardedVideo(std::weak_ptr<Core> core, std::shared_ptr<AdState> state)
        : AdHandle(std::move(core), std::move(state)) {}
    void registerWith(net2::Host& host) override { registerWithHost(host); }
    void setCallbacks(net2::Callbacks callbacks) override { state_->callbacks = std::move(callbacks); }
    void load() override { AdHandle::load(); }
    void dispose() override { AdHandle::dispose(); }
    bool isLoaded() const override { return state_->loaded; }
    bool show() override { return showFullScreen(); }
};

}  // namespace

SimNet2::SimNet2(const Reachability& reachability, CallLog& log, Behaviour behaviour)
    : core_(std::make_shared<Core>(reachability, log, std::move(behaviour))) {}

SimNet2::~SimNet2() = default;

void SimNet2::setChildDirected(bool childDirected) {
    core_->childDirected = childDirected;
}

// The requested size is ignored; create() gives all banners the same dimensions.
std::shared_ptr<net2::AdView> SimNet2::createAdView(const std::string& placementId, net2::BannerSize) {
    return detail::makeShared<SimAdView>(core_, core_->create(AdKind::Banner, placementId));
}

std::shared_ptr<net2::InterstitialAd> SimNet2::createInterstitial(const std::string& placementId) {
    return detail::makeShared<SimInterstitial>(core_, core_->create(AdKind::Interstitial, placementId));
}

std::shared_ptr<net2::RewardedVideoAd> SimNet2::createRewardedVideo(const std::string& placementId) {
    return detail::makeShared<SimRewardedVideo>(core_, core_->create(AdKind::RewardedVideo, placementId));
}

// autoCloseAfter is read when a full-screen ad is shown, so a new value also governs ads that
// loaded earlier.
void SimNet2::setBehaviour(const Behaviour& behaviour) {
    core_->behaviour = behaviour;
}

Behaviour SimNet2::behaviour() const {
    return core_->behaviour;
}

void SimNet2::advance(double seconds) {
    // Negative seconds count as 0, so the clock does not run backwards. The loop looks up the next
    // action afresh each time, because running one may add others due by `target` and may move the
    // slots.
    const Micros target = core_->now + detail::toMicros(seconds);
    while (Scheduled* next = detail::nextDue(core_->timeline, target)) core_->run(*next);
    core_->now = target;
    core_->prune();
}

// Each appearance takes one id, starting from 1: after two, nextShowingId is 3 and the result 2.
std::uint64_t SimNet2::appearances() const {
    return core_->nextShowingId - 1;
}

std::vector<ShowingAd> SimNet2::showing() const {
    std::vector<ShowingAd> result;
    std::size_t n = 0;
    showingInto(result, n, false);
    return result;
}

void SimNet2::showingInto(std::vector<ShowingAd>& out, std::size_t& n, bool reuse) const {
    // Each round picks the lowest showing id above `after`, which gives the order without sorting
    // or a temporary list. With ids 5, 0 and 2 the rounds find 2, then 5, then nothing; the 0 of
    // an ad off screen is never picked.
    std::uint64_t after = 0;  // by showing id
    for (;;) {
        const AdState* next = nullptr;
        for (const auto& ad : core_->ads)
            if (ad->showingId > after && (!next || ad->showingId < next->showingId)) next = ad.get();
        if (!next) return;
        putShown(out, n, reuse, NetworkId::Second, next->showingId, next->kind, next->placementId,
                 next->position, next->kind == AdKind::Banner ? next->size : BannerDims{});
        after = next->showingId;
    }
}

std::uint64_t SimNet2::shownFingerprint() const {
    // Folds the same fields in the same order as showingInto() passes on. Change both together, or
    // lists that differ could get equal fingerprints.
    std::uint64_t h = detail::kEmptyFingerprint;
    std::uint64_t after = 0;  // in the order of showing(), by showing id
    for (;;) {
        const AdState* next = nullptr;
        for (const auto& ad : core_->ads)
            if (ad->showingId > after && (!next || ad->showingId < next->showingId)) next = ad.get();
        if (!next) return h;
        h = detail::foldShown(h, NetworkId::Second, next->showingId, next->kind, next->placementId,
                              next->position, next->kind == AdKind::Banner ? next->size : BannerDims{});
        after = next->showingId;
    }
}

// False for a banner as well. The ad is off screen on return; its callbacks follow in the next
// advance().
bool SimNet2::close(std::uint64_t showingId) {
    std::shared_ptr<AdState> ad = core_->fullScreen(showingId);
    if (!ad) return false;
    core_->closeNow(ad, true);
    return true;
}

bool SimNet2::destroyActivity(std::uint64_t showingId) {
    std::shared_ptr<AdState> ad = core_->fullScreen(showingId);
    if (!ad) return false;
    core_->closeNow(ad, false);
    return true;
}

// Accepts banners too and leaves the ad on screen, so it can be clicked again.
bool SimNet2::click(std::uint64_t showingId) {
    std::shared_ptr<AdState> ad = core_->onScreen(showingId);
    if (!ad) return false;
    core_->record(*ad, CallType::Click);
    core_->soon(ad, EventType::Click);
    return true;
}

}  // namespace platform::adnet::sim
