// Timed routines as C++20 coroutines, and delayed calls.
//
// Design note
// - A routine is a coroutine returning `Routine`. It is owned by exactly one behaviour (the one that
//   started it) and only the scheduler resumes it. It ends when it returns, when stopped, when its
//   behaviour is destroyed, or when its behaviour's object is deactivated.
// - Starting a routine runs it at once up to its first wait, as the caller expects of "start".
// - `co_await Wait(s)` resumes it at the first frame whose clock is at or past the wait's target; the
//   target is measured from the target of the wait it just came out of (not from the late frame), so
//   consecutive waits add up exactly and frame-rate jitter never accumulates. A frame long enough to
//   cover several waits runs those steps in that same frame, in order. `co_await NextFrame()` resumes
//   at the next frame. The clock is a sum of frame times, and sixty frames of 1/60 s add up to a hair
//   under one second in binary floating point, so "at or past" allows kClockTolerance: a wait of 0.5 s
//   at 60 fps ends on frame 30, not 31.
// - No allocation per wait: a wait writes its target into the coroutine's promise; the scheduler polls
//   its flat list of routines once per frame. One frame per routine start, taken from a pool of blocks
//   by size (frames of the same routine are the same size), so a routine started in play allocates
//   nothing once as many of its size have run at once as ever will; the pool keeps its blocks for the
//   process (sanitizer builds take every frame from the heap, so they still see a frame used after it
//   ended).
// - Delayed calls run a named operation of a behaviour after a number of seconds (see Behaviour::bind).
//
// Traps of coroutines on g++ 12 that this code (and every routine) must avoid:
// - A lambda temporary with a non-trivial by-value capture written inside a `co_await` expression is
//   destroyed twice: name the lambda first.
// - Reference parameters and lambda captures dangle after the first suspension: routines take values,
//   handles, or `this` of the behaviour that owns (and so outlives) the routine.
// - Long chains of symmetric transfer can overflow the stack at -O0: routines stay flat (the scheduler
//   resumes them); a routine does not co_await another routine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/routine/coroutine.hpp"

namespace eng {

class Behaviour;

// The memory of routine frames (see the design note). Any thread may start routines.
void* takeRoutineFrame(std::size_t size);
void giveRoutineFrame(void* frame, std::size_t size) noexcept;

class Routine {
  public:
    struct promise_type {
        static void* operator new(std::size_t size) { return takeRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { giveRoutineFrame(frame, size); }

        // Clock value the routine's current step is running "at" (the target of its last wait).
        double base = 0.0;
        double wakeAt = 0.0;
        bool frameWait = false;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

// Waits `seconds` of game time.
struct Wait {
    double seconds = 0.0;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.frameWait = false;
        p.wakeAt = p.base + (seconds > 0.0 ? seconds : 0.0);
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().frameWait = true; }
    void await_resume() const noexcept {}
};

using RoutineId = std::uint64_t;

// How far before its target a wait or delayed call counts as due (far below any frame time).
constexpr double kClockTolerance = 1e-6;

class RoutineScheduler {
  public:
    // With room for more routines and delayed calls at once than a scene makes.
    RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait and keeps it if it has not finished. `now` is the clock.
    RoutineId start(Behaviour& owner, Routine routine, double now);
    void stop(RoutineId id);
    void stopAll(const Behaviour& owner);

    // Delayed call of a named operation on `owner`.
    // The name is copied into a string kept from an earlier delayed call: a delayed call allocates
    // nothing once as many have been pending at once.
    void invoke(Behaviour& owner, std::string_view operation, double dueAt);
    void cancelInvokes(const Behaviour& owner);
    void cancelInvoke(const Behaviour& owner, const std::string& operation);
    bool isInvoking(const Behaviour& owner, const std::string& operation) const;

    // Called by the engine at the start of each frame.
    void beginFrame() { ++frame_; }
    // Resumes every routine that is due and runs the delayed calls that are due, in start order.
    void update(double now);

    std::size_t running() const;
    std::size_t running(const Behaviour& owner) const;
    void clear();

  private:
    void keepName(std::string&& name);
    struct Entry {
        Routine::Handle handle{};
        Behaviour* owner = nullptr;
        RoutineId id = 0;
        bool dead = false;
        std::uint64_t startFrame = 0;  // a routine is first resumed in a frame after the one it started in
        // Inside its own step (possibly with other routines' steps nested in it): killing it then only
        // marks it dead, and it is destroyed once that step suspends.
        bool resuming = false;
    };
    struct Delayed {
        Behaviour* owner = nullptr;
        std::string operation;
        double dueAt = 0.0;
        std::uint64_t order = 0;
        bool dead = false;
    };
    void resumeEntry(std::size_t i, double now);
    void kill(Entry& e);

    std::vector<Entry> entries_;
    std::vector<Delayed> delayed_;
    std::vector<std::string> spareNames_;  // the names of delayed calls gone, with their storage
    RoutineId nextId_ = 1;
    std::uint64_t nextDelayed_ = 1;
    std::uint64_t frame_ = 0;
};

}  // namespace eng
