#include "platform/adnet/sim/sim_net1.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace platform::adnet::sim {

namespace {

using detail::Micros;

enum class EventType { Loaded, Failed, Opening, Started, Rewarded, Closed, LeavingApplication };

struct Event {
    EventType type = EventType::Loaded;
    std::string message;
    net1::Reward reward;
};

void call(const net1::Listener& listener, const Event& event) {
    switch (event.type) {
        case EventType::Loaded:
            if (listener.onAdLoaded) listener.onAdLoaded();
            break;
        case EventType::Failed:
            if (listener.onAdFailedToLoad) listener.onAdFailedToLoad(event.message);
            break;
        case EventType::Opening:
            if (listener.onAdOpening) listener.onAdOpening();
            break;
        case EventType::Started:
            if (listener.onAdStarted) listener.onAdStarted();
            break;
        case EventType::Rewarded:
            if (listener.onAdRewarded) listener.onAdRewarded(event.reward);
            break;
        case EventType::Closed:
            if (listener.onAdClosed) listener.onAdClosed();
            break;
        case EventType::LeavingApplication:
            if (listener.onAdLeavingApplication) listener.onAdLeavingApplication();
            break;
    }
}

// The listeners of one ad. raise() runs on the worker; `delivering_` is held while listeners run, so that
// remove() from another thread waits for a running listener. It is recursive because a listener may
// subscribe or unsubscribe from inside its own call.
class ListenerSet final : public net1::Listeners, public std::enable_shared_from_this<ListenerSet> {
  public:
    ListenerSet() {
        entries_.reserve(4);
        snapshot_.reserve(4);
    }

    net1::Subscription add(net1::Listener listener) {
        std::uint64_t id = 0;
        std::shared_ptr<const net1::Listener> kept = detail::makeShared<net1::Listener>(std::move(listener));
        {
            std::lock_guard lock(mutex_);
            id = nextId_++;
            entries_.push_back({id, std::move(kept)});
        }
        return net1::Subscription(std::weak_ptr<net1::Listeners>(weak_from_this()), id);
    }

    void remove(std::uint64_t id) override {
        std::lock_guard delivering(delivering_);
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
    }

    void raise(const Event& event) {
        std::lock_guard delivering(delivering_);
        // The snapshot keeps its storage from event to event; a raise from inside a listener (which the
        // network never does) would take a list of its own.
        detail::AdVector<Entry> own;
        detail::AdVector<Entry>& snapshot = raising_ ? own : snapshot_;
        raising_ = true;
        {
            std::lock_guard lock(mutex_);
            snapshot.assign(entries_.begin(), entries_.end());
        }
        for (const Entry& entry : snapshot) {
            if (!contains(entry.id)) continue;  // removed by an earlier listener of this event
            call(*entry.listener, event);
        }
        snapshot.clear();
        if (&snapshot == &snapshot_) raising_ = false;
    }

  private:
    struct Entry {
        std::uint64_t id = 0;
        std::shared_ptr<const net1::Listener> listener;
    };

    bool contains(std::uint64_t id) const {
        std::lock_guard lock(mutex_);
        return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    }

    std::recursive_mutex delivering_;
    mutable std::mutex mutex_;
    detail::AdVector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    detail::AdVector<Entry> snapshot_;  // raise()'s copy of entries_, under delivering_
    bool raising_ = false;              // snapshot_ is in use, under delivering_
};

struct AdState {
    AdKind kind = AdKind::None;
    detail::AdString adUnitId;
    ScreenPosition position = ScreenPosition::FullScreen;
    BannerDims size;
    std::shared_ptr<ListenerSet> listeners = detail::makeShared<ListenerSet>();
    bool loaded = false;
    bool hidden = false;  // banners: hide() was called and show() not since
    bool destroyed = false;
    std::uint64_t showingId = 0;  // non-zero while on screen
};

struct Delivery {
    std::shared_ptr<ListenerSet> listeners;
    Event event;
};

// What a pending action of the timeline does when it falls due.
enum class Action {
    Emit,             // raise `event`
    EmitWhileShown,   // raise `event` if the ad still shows appearance `showingId` (a video's reward)
    FinishLoad,       // the load ends: loaded, or failed with `event.message`
    CloseWhileShown,  // close the ad if it still shows appearance `showingId` (a self-closing ad)
};

// One pending action. The timeline's slots are used again (their texts keep their storage), so that
// scheduling allocates nothing once as many actions have been pending at once.
struct Scheduled {
    bool pending = false;
    Micros due = 0;
    std::uint64_t seq = 0;  // order of scheduling: actions due at the same time run in this order
    Action action = Action::Emit;
    std::shared_ptr<AdState> ad;
    std::uint64_t showingId = 0;
    Event event;
    bool failed = false;   // FinishLoad
    std::string adUnitId;  // FinishLoad: the identifier the load asked for
};

ScreenPosition toScreen(net1::AdPosition position) {
    switch (position) {
        case net1::AdPosition::Top:
            return ScreenPosition::Top;
        case net1::AdPosition::Bottom:
            return ScreenPosition::Bottom;
        case net1::AdPosition::TopLeft:
            return ScreenPosition::TopLeft;
        case net1::AdPosition::TopRight:
            return ScreenPosition::TopRight;
        case net1::AdPosition::BottomLeft:
            return ScreenPosition::BottomLeft;
        case net1::AdPosition::BottomRight:
            return ScreenPosition::BottomRight;
    }
    return ScreenPosition::Top;
}

// Smart banners span the screen at the usual phone height.
BannerDims toDims(net1::AdSize size) {
    if (size.smart) return BannerDims{0, 50, true};
    return BannerDims{size.width, size.height, false};
}

}  // namespace

struct SimNet1::Core {
    Core(const Reachability& reachability, CallLog& log, Behaviour behaviour)
        : reachability(reachability), log(log), behaviour(std::move(behaviour)) {
        timeline.reserve(16);
        deliveries.reserve(16);
        dropped.reserve(8);
        ads.reserve(16);
    }

    const Reachability& reachability;
    CallLog& log;

    // One lock for all the state below; never held while a listener runs.
    mutable std::mutex mutex;
    std::condition_variable work;  // deliveries were queued, or the network is stopping
    std::condition_variable idle;  // the worker has nothing left to raise
    Behaviour behaviour;
    Micros now = 0;
    std::uint64_t nextSeq = 0;
    std::uint64_t nextShowingId = 1;
    // Pending actions (slots with `pending` set), run by (due time, order of scheduling) under the lock
    // inside advance().
    std::vector<Scheduled> timeline;
    // Events handed to the worker, oldest at `firstDelivery`; emptied (keeping its storage) whenever all
    // have been raised.
    std::vector<Delivery> deliveries;
    std::size_t firstDelivery = 0;
    std::vector<std::shared_ptr<AdState>> dropped;  // advance()'s pruned ads, destroyed outside the lock
    bool busy = false;
    bool stopping = false;
    std::vector<std::shared_ptr<AdState>> ads;  // every live ad: the network keeps what it made
    std::shared_ptr<net1::RewardBasedVideoAd> rewarded;
    std::thread worker;

    // --- with the lock held ---

    Scheduled& at(Micros due, Action action, const std::shared_ptr<AdState>& ad,
                  EventType type = EventType::Loaded) {
        Scheduled* slot = &detail::takeSlot(timeline, due, nextSeq++);
        slot->action = action;
        slot->ad = ad;
        slot->showingId = 0;
        slot->event.type = type;
        slot->event.message.clear();
        slot->event.reward.type.clear();
        slot->event.reward.amount = 0.0;
        slot->failed = false;
        return *slot;
    }

    void run(Scheduled& s) {
        now = s.due;
        // Its slot is free before the action runs: an action that schedules another may take it (and
        // may move the timeline's storage).
        std::shared_ptr<AdState> ad = std::move(s.ad);
        s.pending = false;
        switch (s.action) {
            case Action::Emit:
                emit(ad, s.event);
                break;
            case Action::EmitWhileShown:
                if (ad->showingId == s.showingId) emit(ad, s.event);
                break;
            case Action::FinishLoad:
                if (ad->destroyed) break;
                if (s.failed) {
                    emit(ad, s.event);
                    break;
                }
                ad->loaded = true;
                ad->adUnitId.assign(s.adUnitId);
                if (ad->kind == AdKind::Banner && !ad->hidden) appear(*ad);
                emit(ad, Event{EventType::Loaded, {}, {}});
                break;
            case Action::CloseWhileShown:
                if (ad->showingId == s.showingId) closeNow(ad);  // last: it schedules
                break;
        }
    }

    // Events raised by a call wait for the next advance, like every other event.
    void soon(const std::shared_ptr<AdState>& ad, EventType type) { at(now, Action::Emit, ad, type); }

    void emit(const std::shared_ptr<AdState>& ad, const Event& event) {
        if (firstDelivery > 0 && deliveries.size() == deliveries.capacity()) {
            // Full, with raised ones at the front: moved down rather than grown.
            deliveries.erase(deliveries.begin(),
                             deliveries.begin() + static_cast<std::ptrdiff_t>(firstDelivery));
            firstDelivery = 0;
        }
        deliveries.push_back(Delivery{ad->listeners, event});
    }

    bool delivering() const { return firstDelivery < deliveries.size(); }

    void appear(AdState& ad) {
        if (ad.showingId == 0) ad.showingId = nextShowingId++;
    }

    void record(AdKind kind, CallType type, std::string_view id) {
        AdCall call;
        call.network = NetworkId::First;
        call.type = type;
        call.kind = kind;
        log.record(call, id);
    }

    std::shared_ptr<AdState> onScreen(std::uint64_t showingId) const {
        if (showingId == 0) return nullptr;
        for (const auto& ad : ads)
            if (ad->showingId == showingId) return ad;
        return nullptr;
    }

    // Drops what the game no longer holds and nobody can see; destroyed by the caller, outside the lock.
    void prune(std::vector<std::shared_ptr<AdState>>& dropped) {
        auto gone = [](const std::shared_ptr<AdState>& ad) {
            return ad->destroyed || (ad.use_count() == 1 && ad->showingId == 0);
        };
        // Compacted in place (no allocation on the usual frame where nothing goes). Moved, not copied:
        // a copy would raise the use count that gone() reads.
        std::size_t keep = 0;
        for (std::size_t i = 0; i < ads.size(); ++i) {
            if (gone(ads[i])) {
                dropped.push_back(std::move(ads[i]));
            } else {
                if (keep != i) ads[keep] = std::move(ads[i]);
                ++keep;
            }
        }
        ads.resize(keep);
    }

    // --- the ads' calls, taking the lock ---

    std::shared_ptr<AdState> create(AdKind kind, const std::string& adUnitId,
                                    std::optional<net1::AdSize> size,
                                    std::optional<net1::AdPosition> position) {
        auto ad = detail::makeShared<AdState>();
        ad->kind = kind;
        ad->adUnitId.assign(adUnitId.data(), adUnitId.size());
        if (size) ad->size = toDims(*size);
        if (position) ad->position = toScreen(*position);
        std::lock_guard lock(mutex);
        if (kind != AdKind::RewardedVideo) {
            AdCall call;
            call.network = NetworkId::First;
            call.type = CallType::Create;
            call.kind = kind;
            if (size) call.size = ad->size;
            if (position) call.position = ad->position;
            log.record(call, adUnitId);
        }
        ads.push_back(ad);
        return ad;
    }

    void load(const std::shared_ptr<AdState>& ad, const net1::AdRequest& request, std::string_view adUnitId) {
        std::lock_guard lock(mutex);
        AdCall call;
        call.network = NetworkId::First;
        call.type = CallType::Load;
        call.kind = ad->kind;
        call.childDirected = request.childDirectedTreatment().value_or(false);
        log.record(call, adUnitId);
        if (ad->destroyed) return;
        Scheduled& done =
            at(now + detail::toMicros(behaviour.latency), Action::FinishLoad, ad, EventType::Failed);
        const char* failure = detail::loadFailureText(behaviour, reachability, adUnitId);
        done.failed = failure != nullptr;
        if (failure) done.event.message.assign(failure);
        done.adUnitId.assign(adUnitId);
    }

    bool isLoaded(const AdState& ad) const {
        std::lock_guard lock(mutex);
        return ad.loaded && !ad.destroyed;
    }

    void showBanner(AdState& ad) {
        std::lock_guard lock(mutex);
        record(ad.kind, CallType::Show, ad.adUnitId);
        if (ad.destroyed) return;
        ad.hidden = false;
        if (ad.loaded) appear(ad);
    }

    void hideBanner(AdState& ad) {
        std::lock_guard lock(mutex);
        record(ad.kind, CallType::Hide, ad.adUnitId);
        ad.hidden = true;
        ad.showingId = 0;
    }

    void destroy(AdState& ad) {
        std::lock_guard lock(mutex);
        record(ad.kind, CallType::Destroy, ad.adUnitId);
        ad.destroyed = true;
        ad.loaded = false;
        ad.showingId = 0;
    }

    void showFullScreen(const std::shared_ptr<AdState>& ad) {
        std::lock_guard lock(mutex);
        record(ad->kind, CallType::Show, ad->adUnitId);
        if (ad->destroyed || !ad->loaded || ad->showingId != 0) return;
        ad->loaded = false;
        appear(*ad);
        const std::uint64_t id = ad->showingId;
        soon(ad, EventType::Opening);
        if (ad->kind == AdKind::RewardedVideo) {
            soon(ad, EventType::Started);
            // Scheduled before the auto-close, so a video closed right at its end still rewards.
            Scheduled& reward = at(now + detail::toMicros(behaviour.videoLength), Action::EmitWhileShown, ad,
                                   EventType::Rewarded);
            reward.showingId = id;
            reward.event.reward.type.assign(behaviour.rewardType);
            reward.event.reward.amount = behaviour.rewardAmount;
        }
        if (behaviour.autoCloseAfter)
            at(now + detail::toMicros(*behaviour.autoCloseAfter), Action::CloseWhileShown, ad).showingId = id;
    }

    void closeNow(const std::shared_ptr<AdState>& ad) {
        ad->showingId = 0;
        soon(ad, EventType::Closed);
    }

    // Raises the queued deliveries on the calling thread (no worker): the lock is dropped while a
    // listener runs, as on the worker, so that listeners may call the network.
    void deliverHere(std::unique_lock<std::mutex>& lock) {
        if (busy) return;  // a listener that advanced the network: the outer call delivers the rest
        while (delivering()) deliverFirst(lock);
    }

    // Raises the first queued delivery with the lock dropped (listeners may call the network).
    void deliverFirst(std::unique_lock<std::mutex>& lock) {
        Delivery delivery = std::move(deliveries[firstDelivery++]);
        if (!delivering()) {
            deliveries.clear();
            firstDelivery = 0;
        }
        busy = true;
        lock.unlock();
        delivery.listeners->raise(delivery.event);
        delivery.listeners.reset();
        lock.lock();
        busy = false;
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            work.wait(lock, [this] { return stopping || delivering(); });
            if (stopping) break;
            deliverFirst(lock);
            if (!delivering()) idle.notify_all();
        }
        idle.notify_all();
    }
};

namespace {

using Core = SimNet1::Core;

// What the three ad classes share: the network (which may be gone) and the ad's state.
class AdHandle {
  protected:
    AdHandle(std::weak_ptr<Core> core, std::shared_ptr<AdState> state)
        : core_(std::move(core)), state_(std::move(state)) {}

    template <typename F>
    void withCore(F&& f) const {
        if (std::shared_ptr<Core> core = core_.lock()) f(*core);
    }

    bool loaded() const {
        bool result = false;
        withCore([&](Core& core) { result = core.isLoaded(*state_); });
        return result;
    }

    std::weak_ptr<Core> core_;
    std::shared_ptr<AdState> state_;
};

class SimBanner final : public net1::BannerView, private AdHandle {
  public:
    SimBanner(std::weak_ptr<Core> core, std::shared_ptr<AdState> state)
        : AdHandle(std::move(core), std::move(state)) {}
    net1::Subscription subscribe(net1::Listener listener) override {
        return state_->listeners->add(std::move(listener));
    }
    void loadAd(const net1::AdRequest& request) override {
        withCore([&](Core& core) { core.load(state_, request, state_->adUnitId); });
    }
    void show() override {
        withCore([&](Core& core) { core.showBanner(*state_); });
    }
    void hide() override {
        withCore([&](Core& core) { core.hideBanner(*state_); });
    }
    void destroy() override {
        withCore([&](Core& core) { core.destroy(*state_); });
    }
};

class SimInterstitial final : public net1::InterstitialAd, private AdHandle {
  public:
    SimInterstitial(std::weak_ptr<Core> core, std::shared_ptr<AdState> state)
        : AdHandle(std::move(core), std::move(state)) {}
    net1::Subscription subscribe(net1::Listener listener) override {
        return state_->listeners->add(std::move(listener));
    }
    void loadAd(const net1::AdRequest& request) override {
        withCore([&](Core& core) { core.load(state_, request, state_->adUnitId); });
    }
    bool isLoaded() const override { return loaded(); }
    void show() override {
        withCore([&](Core& core) { core.showFullScreen(state_); });
    }
    void destroy() override {
        withCore([&](Core& core) { core.destroy(*state_); });
    }
};

class SimRewarded final : public net1::RewardBasedVideoAd, private AdHandle {
  public:
    SimRewarded(std::weak_ptr<Core> core, std::shared_ptr<AdState> state)
        : AdHandle(std::move(core), std::move(state)) {}
    net1::Subscription subscribe(net1::Listener listener) override {
        return state_->listeners->add(std::move(listener));
    }
    void loadAd(const net1::AdRequest& request, const std::string& adUnitId) override {
        withCore([&](Core& core) { core.load(state_, request, adUnitId); });
    }
    bool isLoaded() const override { return loaded(); }
    void show() override {
        withCore([&](Core& core) { core.showFullScreen(state_); });
    }
};

}  // namespace

SimNet1::SimNet1(const Reachability& reachability, CallLog& log, Behaviour behaviour, EventThread eventThread)
    : core_(std::make_shared<Core>(reachability, log, std::move(behaviour))) {
    auto state = core_->create(AdKind::RewardedVideo, "", std::nullopt, std::nullopt);
    core_->rewarded = std::make_shared<SimRewarded>(core_, std::move(state));
    if (eventThread == EventThread::Own) core_->worker = std::thread([core = core_.get()] { core->run(); });
}

SimNet1::~SimNet1() {
    if (!core_->worker.joinable()) return;
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
    }
    core_->work.notify_all();
    core_->worker.join();
}

void SimNet1::initialize(const std::string& appId) {
    std::lock_guard lock(core_->mutex);
    core_->record(AdKind::None, CallType::Initialize, appId);
}

std::shared_ptr<net1::BannerView> SimNet1::createBanner(const std::string& adUnitId, net1::AdSize size,
                                                        net1::AdPosition position) {
    return detail::makeShared<SimBanner>(core_, core_->create(AdKind::Banner, adUnitId, size, position));
}

std::shared_ptr<net1::InterstitialAd> SimNet1::createInterstitial(const std::string& adUnitId) {
    return detail::makeShared<SimInterstitial>(
        core_, core_->create(AdKind::Interstitial, adUnitId, std::nullopt, std::nullopt));
}

net1::RewardBasedVideoAd& SimNet1::rewardBasedVideo() {
    return *core_->rewarded;
}

void SimNet1::setBehaviour(const Behaviour& behaviour) {
    std::lock_guard lock(core_->mutex);
    core_->behaviour = behaviour;
}

Behaviour SimNet1::behaviour() const {
    std::lock_guard lock(core_->mutex);
    return core_->behaviour;
}

void SimNet1::advance(double seconds) {
    {
        std::lock_guard lock(core_->mutex);
        const Micros target = core_->now + detail::toMicros(seconds);
        while (Scheduled* next = detail::nextDue(core_->timeline, target)) core_->run(*next);
        core_->now = target;
        core_->prune(core_->dropped);
        if (core_->delivering()) core_->work.notify_one();
    }
    core_->dropped.clear();  // outside the lock (only this thread touches the list)
    if (!core_->worker.joinable()) {
        std::unique_lock lock(core_->mutex);
        core_->deliverHere(lock);
    }
}

void SimNet1::flush() {
    std::unique_lock lock(core_->mutex);
    if (!core_->worker.joinable()) {
        core_->deliverHere(lock);
        return;
    }
    if (std::this_thread::get_id() == core_->worker.get_id()) return;  // a listener would wait for itself
    core_->idle.wait(lock, [this] { return !core_->delivering() && !core_->busy; });
}

std::uint64_t SimNet1::appearances() const {
    std::lock_guard lock(core_->mutex);
    return core_->nextShowingId - 1;
}

std::vector<ShowingAd> SimNet1::showing() const {
    std::vector<ShowingAd> result;
    std::size_t n = 0;
    showingInto(result, n, false);
    return result;
}

void SimNet1::showingInto(std::vector<ShowingAd>& out, std::size_t& n, bool reuse) const {
    std::lock_guard lock(core_->mutex);
    // By showing id (a handful of ads; appearances only grow).
    std::uint64_t after = 0;
    for (;;) {
        const AdState* next = nullptr;
        for (const auto& ad : core_->ads)
            if (ad->showingId > after && (!next || ad->showingId < next->showingId)) next = ad.get();
        if (!next) return;
        putShown(out, n, reuse, NetworkId::First, next->showingId, next->kind, next->adUnitId, next->position,
                 next->size);
        after = next->showingId;
    }
}

std::uint64_t SimNet1::shownFingerprint() const {
    std::lock_guard lock(core_->mutex);
    std::uint64_t h = detail::kEmptyFingerprint;
    // In the order of showing(): by showing id (a handful of ads; appearances only grow).
    std::uint64_t after = 0;
    for (;;) {
        const AdState* next = nullptr;
        for (const auto& ad : core_->ads)
            if (ad->showingId > after && (!next || ad->showingId < next->showingId)) next = ad.get();
        if (!next) return h;
        h = detail::foldShown(h, NetworkId::First, next->showingId, next->kind, next->adUnitId,
                              next->position, next->size);
        after = next->showingId;
    }
}

bool SimNet1::close(std::uint64_t showingId) {
    std::lock_guard lock(core_->mutex);
    std::shared_ptr<AdState> ad = core_->onScreen(showingId);
    if (!ad || ad->kind == AdKind::Banner) return false;
    core_->closeNow(ad);
    return true;
}

bool SimNet1::click(std::uint64_t showingId) {
    std::lock_guard lock(core_->mutex);
    std::shared_ptr<AdState> ad = core_->onScreen(showingId);
    if (!ad) return false;
    core_->record(ad->kind, CallType::Click, ad->adUnitId);
    if (ad->kind == AdKind::Banner) core_->soon(ad, EventType::Opening);
    core_->soon(ad, EventType::LeavingApplication);
    return true;
}

}  // namespace platform::adnet::sim
