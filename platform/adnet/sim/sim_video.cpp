/*
 * Simulates a video ad network on a clock that moves only in advance(). Starting up schedules a
 * fill for each placement; a filled placement hands out content tied to that fill, and showing the
 * content takes the placement off the ready state until its video closes and a new fill is
 * scheduled. All of this state sits in one Core, which content objects reach through weak
 * pointers. Results of a show travel separately: they are queued as closures and run at pump(), so
 * the game needs both advance() and pump() to see a video through.
 */
#include "platform/adnet/sim/sim_video.hpp"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <utility>

namespace platform::adnet::sim {

namespace {

using detail::Micros;

// A placement that cannot fill tries again at most this often, so a zero retryAfter cannot spin.
constexpr Micros kShortestRetry = 100'000;

// A placement is ready, on screen or waiting for a fill, never ready and on screen at once:
// showing clears `ready` as it sets `showingId`, and tryFill() leaves a placement on screen alone.
struct Placement {
    bool ready = false;
    std::uint64_t fill = 0;       // counts the times it became ready; content is tied to one fill
    std::uint64_t showingId = 0;  // non-zero while its video is on screen
    Micros shownAt = 0;
    video::FinishCallback onFinish;
};

}  // namespace

struct SimVideo::Core {
    Core(const Reachability& reachability, CallLog& log, Behaviour behaviour)
        : reachability(reachability), log(log), behaviour(std::move(behaviour)) {}

    const Reachability& reachability;
    CallLog& log;
    Behaviour behaviour;
    bool initialized = false;
    bool childDirected = false;  // the privacy setting, recorded on the start-up and every show
    Micros now = 0;
    std::uint64_t nextSeq = 0;
    std::uint64_t nextShowingId = 1;
    // Keyed by due time, then by order of scheduling, so actions due at the same microsecond run
    // in the order they were added. The closures hold a plain `this`, which is sound because Core
    // owns them.
    std::map<std::pair<Micros, std::uint64_t>, std::function<void()>> timeline;
    std::map<std::string, Placement> placements;
    std::deque<std::function<void()>> posted;  // finish callbacks waiting for pump()

    void at(Micros due, std::function<void()> action) {
        timeline.emplace(std::pair{due, nextSeq++}, std::move(action));
    }

    void fillAt(const std::string& name, Micros due) {
        at(due, [this, name] { tryFill(name); });
    }

    void tryFill(const std::string& name) {
        Placement& placement = placements.at(name);
        if (placement.ready || placement.showingId != 0) return;
        if (reachability.reachable() && behaviour.outcome == Outcome::Fill) {
            placement.ready = true;
            ++placement.fill;
            return;
        }
        // An attempt that fails at 0.5 s with the default retryAfter of 5 s comes back at 5.5 s.
        // With a retryAfter of 0 it comes back 0.1 s later; without that floor it would be due at
        // once, and the loop in advance() would never end while fills keep failing.
        fillAt(name, now + std::max(detail::toMicros(behaviour.retryAfter), kShortestRetry));
    }

    const Placement* find(const std::string& name) const {
        auto it = placements.find(name);
        return it == placements.end() ? nullptr : &it->second;
    }

    // The fill number rules out old content: content fetched at fill 1 stays unshowable after the
    // placement has played and become ready again as fill 2. Two contents fetched from the same
    // fill are both showable until one of them is shown.
    bool showable(const std::string& name, std::uint64_t fill) const {
        const Placement* placement = find(name);
        return placement && placement->ready && placement->fill == fill;
    }

    void finish(video::FinishCallback onFinish, video::ShowResult result) {
        if (onFinish) posted.push_back([onFinish = std::move(onFinish), result] { onFinish(result); });
    }

    void show(const std::string& name, std::uint64_t fill, video::FinishCallback onFinish) {
        AdCall call;
        call.network = NetworkId::Video;
        call.type = CallType::Show;
        call.kind = AdKind::Video;
        call.childDirected = childDirected;
        log.record(call, name);
        // A refused show has already been logged and still reports Failed through pump(). Being
        // offline leaves the placement ready, so newly fetched content can be shown once the
        // connection is back.
        if (!showable(name, fill) || !reachability.reachable()) {
            finish(std::move(onFinish), video::ShowResult::Failed);
            return;
        }
        Placement& placement = placements.at(name);
        placement.ready = false;
        placement.showingId = nextShowingId++;
        placement.shownAt = now;
        placement.onFinish = std::move(onFinish);
        if (behaviour.autoCloseAfter) {
            // The timer remembers which appearance it belongs to. If appearance 1 is closed by
            // hand and the placement is showing appearance 2 when the timer comes due, the ids
            // differ and the newer video stays up.
            const std::uint64_t id = placement.showingId;
            at(now + detail::toMicros(*behaviour.autoCloseAfter), [this, name, id] {
                if (placements.at(name).showingId == id) closeNow(name);
            });
        }
    }

    void closeNow(const std::string& name) {
        Placement& placement = placements.at(name);
        // Judged by time on screen against the behaviour in force at closing. With a videoLength
        // of 3 s, a video shown at 2 s is Finished if closed at 5 s and Skipped at 4.9 s.
        const bool watched = now - placement.shownAt >= detail::toMicros(behaviour.videoLength);
        placement.showingId = 0;
        finish(std::exchange(placement.onFinish, {}),
               watched ? video::ShowResult::Finished : video::ShowResult::Skipped);
        fillAt(name, now + detail::toMicros(behaviour.latency));
    }
};

namespace {

using Core = SimVideo::Core;

class SimContent final : public video::PlacementContent {
  public:
    SimContent(std::weak_ptr<Core> core, std::string placementId, std::uint64_t fill)
        : core_(std::move(core)), placementId_(std::move(placementId)), fill_(fill) {}

    bool isShowableAd() const override {
        auto core = core_.lock();
        return !used_ && fill_ != 0 && core && core->showable(placementId_, fill_);
    }

    void show(video::FinishCallback onFinish) override {
        auto core = core_.lock();
        if (!core) return;
        // Content plays once: a second show fails.
        const std::uint64_t fill = used_ ? 0 : fill_;
        // A second show passes fill 0, which no ready placement has because the first fill is
        // number 1. It therefore goes through the core like any other refused show, with a log
        // entry and a Failed result.
        used_ = true;
        core->show(placementId_, fill, std::move(onFinish));
    }

  private:
    std::weak_ptr<Core> core_;
    std::string placementId_;
    std::uint64_t fill_ = 0;  // 0: fetched while not ready
    bool used_ = false;
};

}  // namespace

SimVideo::SimVideo(const Reachability& reachability, CallLog& log, Behaviour behaviour,
                   std::vector<std::string> placements)
    : core_(std::make_shared<Core>(reachability, log, std::move(behaviour))) {
    // The set of placements is fixed here, which is why the timeline actions can look names up
    // with at(). A repeated name gives one placement.
    for (std::string& name : placements) core_->placements.emplace(std::move(name), Placement{});
}

SimVideo::~SimVideo() = default;

void SimVideo::setChildDirected(bool childDirected) {
    core_->childDirected = childDirected;
}

void SimVideo::initialize(const std::string& gameId, bool testMode) {
    AdCall call;
    call.network = NetworkId::Video;
    call.type = CallType::Initialize;
    call.id = gameId;
    call.testMode = testMode;
    call.childDirected = core_->childDirected;
    core_->log.record(std::move(call));
    // Every call is logged before this check. An empty identifier leaves the network unstarted, so
    // a later call with a real one still starts it.
    if (core_->initialized || gameId.empty()) return;
    core_->initialized = true;
    for (const auto& [name, placement] : core_->placements)
        core_->fillAt(name, core_->now + detail::toMicros(core_->behaviour.latency));
}

bool SimVideo::isInitialized() const {
    return core_->initialized;
}

bool SimVideo::isReady(const std::string& placementId) const {
    const Placement* placement = core_->find(placementId);
    return placement && placement->ready;
}

std::shared_ptr<video::PlacementContent> SimVideo::placementContent(const std::string& placementId) {
    const Placement* placement = core_->find(placementId);
    const std::uint64_t fill = placement && placement->ready ? placement->fill : 0;
    return std::make_shared<SimContent>(core_, placementId, fill);
}

void SimVideo::pump() {
    if (core_->posted.empty()) return;
    std::deque<std::function<void()>> due;
    // Swapped out first because a callback may show another ad and post a new result while the
    // loop runs; that result waits for the next pump().
    due.swap(core_->posted);
    for (auto& callback : due) callback();
}

// Times already on the timeline stay as they were, including the auto-close of a video on screen.
void SimVideo::setBehaviour(const Behaviour& behaviour) {
    core_->behaviour = behaviour;
}

Behaviour SimVideo::behaviour() const {
    return core_->behaviour;
}

void SimVideo::advance(double seconds) {
    const Micros target = core_->now + detail::toMicros(seconds);
    while (!core_->timeline.empty() && core_->timeline.begin()->first.first <= target) {
        // Taken out before it runs, since the action may add to the timeline. The clock stands at
        // the action's own due time, so follow-ups count from there: with the default behaviour
        // but offline, advance(6) right after start-up tries at 0.5 s and again at 5.5 s.
        auto node = core_->timeline.extract(core_->timeline.begin());
        core_->now = node.key().first;
        node.mapped()();
    }
    core_->now = target;
}

// Ids start at 1 and only a show that succeeds takes one, so refused shows do not count.
std::uint64_t SimVideo::appearances() const {
    return core_->nextShowingId - 1;
}

std::vector<ShowingAd> SimVideo::showing() const {
    std::vector<ShowingAd> result;
    std::size_t n = 0;
    showingInto(result, n, false);
    return result;
}

void SimVideo::showingInto(std::vector<ShowingAd>& out, std::size_t& n, bool reuse) const {
    std::uint64_t after = 0;  // by showing id
    for (;;) {
        const std::string* name = nullptr;
        std::uint64_t id = 0;
        // The map is ordered by name, so each pass picks the lowest id above the last one written:
        // ids 7 and 4 come out as 4, then 7, and a third pass finds nothing. Idle placements hold
        // 0 and are never picked.
        for (const auto& [p, placement] : core_->placements)
            if (placement.showingId > after && (!name || placement.showingId < id)) {
                name = &p;
                id = placement.showingId;
            }
        if (!name) return;
        putShown(out, n, reuse, NetworkId::Video, id, AdKind::Video, *name, ScreenPosition::FullScreen, {});
        after = id;
    }
}

std::uint64_t SimVideo::shownFingerprint() const {
    std::uint64_t h = detail::kEmptyFingerprint;
    std::uint64_t after = 0;  // in the order of showing(), by showing id
    for (;;) {
        const std::string* name = nullptr;
        std::uint64_t id = 0;
        for (const auto& [n, placement] : core_->placements)
            if (placement.showingId > after && (!name || placement.showingId < id)) {
                name = &n;
                id = placement.showingId;
            }
        if (!name) return h;
        // The fold depends on order, so this walk has to visit the videos in the same order as
        // showingInto().
        h = detail::foldShown(h, NetworkId::Video, id, AdKind::Video, *name, ScreenPosition::FullScreen, {});
        after = id;
    }
}

bool SimVideo::close(std::uint64_t showingId) {
    // Idle placements hold id 0, so without this check a 0 would "close" one that shows nothing.
    if (showingId == 0) return false;
    for (auto& [name, placement] : core_->placements) {
        if (placement.showingId == showingId) {
            core_->closeNow(name);
            return true;
        }
    }
    return false;
}

}  // namespace platform::adnet::sim
