#include "engine/routine/routine.hpp"

#include <algorithm>
#include <array>
#include <mutex>

#include "engine/core/behaviour.hpp"
#include "platform/sanitizer.hpp"

namespace eng {

namespace {
// Bound on steps one routine may run in one frame, so a routine of zero waits cannot hang the frame.
constexpr int kMaxStepsPerFrame = 10000;

constexpr bool kPoolFrames = !platform::kUnderSanitizer;

// Free routine frames by size class: blocks of kFrameUnit bytes times the class, each list linked
// through the blocks' first word. Larger frames come from the heap as they are.
constexpr std::size_t kFrameUnit = 64;
constexpr std::size_t kFrameClasses = 64;  // up to 4 KiB
struct FramePool {
    std::mutex lock;
    std::array<void*, kFrameClasses> free{};
};
FramePool& framePool() {
    // Never destroyed: frames of routines still alive at exit come back after static destructors ran.
    static FramePool* pool = new FramePool;
    return *pool;
}
std::size_t frameClass(std::size_t size) {
    return (size + kFrameUnit - 1) / kFrameUnit;  // 1 to kFrameClasses for pooled sizes
}
}  // namespace

void* takeRoutineFrame(std::size_t size) {
    const std::size_t c = frameClass(size);
    if (!kPoolFrames || c == 0 || c > kFrameClasses) return ::operator new(size);
    FramePool& pool = framePool();
    {
        std::lock_guard<std::mutex> held(pool.lock);
        if (void* frame = pool.free[c - 1]) {
            pool.free[c - 1] = *static_cast<void**>(frame);
            return frame;
        }
    }
    return ::operator new(c* kFrameUnit);
}

void giveRoutineFrame(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = frameClass(size);
    if (!kPoolFrames || c == 0 || c > kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    FramePool& pool = framePool();
    std::lock_guard<std::mutex> held(pool.lock);
    *static_cast<void**>(frame) = pool.free[c - 1];
    pool.free[c - 1] = frame;
}

RoutineScheduler::RoutineScheduler() {
    entries_.reserve(128);
    delayed_.reserve(64);
    // Names for the first delayed calls, made ahead (longer names than a string holds inline are common).
    spareNames_.resize(16);
    for (std::string& name : spareNames_) name.reserve(32);
    spareNames_.reserve(64);
}

RoutineScheduler::~RoutineScheduler() {
    clear();
}

void RoutineScheduler::clear() {
    for (auto& e : entries_)
        if (e.handle && !e.resuming) e.handle.destroy();
    entries_.clear();
    delayed_.clear();
}

RoutineId RoutineScheduler::start(Behaviour& owner, Routine routine, double now) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    RoutineId id = nextId_++;
    h.promise().base = now;
    entries_.push_back(Entry{h, &owner, id, false, frame_, false});
    std::size_t index = entries_.size() - 1;
    resumeEntry(index, now);
    return id;
}

void RoutineScheduler::resumeEntry(std::size_t i, double now) {
    // The vector may grow while the routine runs (it may start others): re-read by index.
    entries_[i].resuming = true;
    Routine::Handle h = entries_[i].handle;
    h.resume();
    Entry& e = entries_[i];
    e.resuming = false;
    if (e.dead) {
        // Stopped from inside its own step: destroy it now that it is suspended.
        if (e.handle) e.handle.destroy();
        e.handle = {};
        return;
    }
    if (h.done()) {
        h.destroy();
        e.handle = {};
        e.dead = true;
    }
    (void)now;
}

void RoutineScheduler::kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    if (e.resuming) return;  // destroyed by resumeEntry once it suspends
    if (e.handle) e.handle.destroy();
    e.handle = {};
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id) kill(e);
}

void RoutineScheduler::stopAll(const Behaviour& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner) kill(e);
}

void RoutineScheduler::invoke(Behaviour& owner, std::string_view operation, double dueAt) {
    std::string name;
    if (!spareNames_.empty()) {
        name = std::move(spareNames_.back());
        spareNames_.pop_back();
    }
    name.assign(operation);
    delayed_.push_back(Delayed{&owner, std::move(name), dueAt, nextDelayed_++, false});
}

void RoutineScheduler::keepName(std::string&& name) {
    // Only names with storage of their own are worth keeping (a short one lives inside the string).
    if (name.capacity() > std::string().capacity() && spareNames_.size() < spareNames_.capacity())
        spareNames_.push_back(std::move(name));
}

void RoutineScheduler::cancelInvokes(const Behaviour& owner) {
    for (auto& d : delayed_)
        if (d.owner == &owner) d.dead = true;
}

void RoutineScheduler::cancelInvoke(const Behaviour& owner, const std::string& operation) {
    for (auto& d : delayed_)
        if (d.owner == &owner && d.operation == operation) d.dead = true;
}

bool RoutineScheduler::isInvoking(const Behaviour& owner, const std::string& operation) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const Delayed& d) {
        return !d.dead && d.owner == &owner && d.operation == operation;
    });
}

void RoutineScheduler::update(double now) {
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        for (int step = 0; step < kMaxStepsPerFrame; ++step) {
            Entry& e = entries_[i];
            if (e.dead || !e.handle || e.startFrame == frame_) break;
            auto& p = e.handle.promise();
            if (p.frameWait) {
                if (step > 0) break;  // one frame wait per frame
                p.frameWait = false;
                p.base = now;
            } else if (p.wakeAt <= now + kClockTolerance) {
                p.base = p.wakeAt;
            } else {
                break;
            }
            resumeEntry(i, now);
        }
    }

    // Delayed calls that are due, in the order they were made.
    std::size_t dcount = delayed_.size();
    for (std::size_t i = 0; i < dcount; ++i) {
        if (delayed_[i].dead || delayed_[i].dueAt > now + kClockTolerance) continue;
        delayed_[i].dead = true;
        Behaviour* owner = delayed_[i].owner;
        // Taken out of the call (dead now, so nothing reads it again): the call may make new ones.
        std::string op = std::move(delayed_[i].operation);
        if (owner && !owner->destroyed()) owner->call(op);
        keepName(std::move(op));
    }

    std::erase_if(entries_, [](const Entry& e) { return e.dead && !e.handle; });
    for (Delayed& d : delayed_)
        if (d.dead) keepName(std::move(d.operation));
    std::erase_if(delayed_, [](const Delayed& d) { return d.dead; });
}

std::size_t RoutineScheduler::running() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

std::size_t RoutineScheduler::running(const Behaviour& owner) const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const Entry& e) { return !e.dead && e.owner == &owner; }));
}

}  // namespace eng
