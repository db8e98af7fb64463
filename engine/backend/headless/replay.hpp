// Recording and replaying input, frame for frame.
//
// A recording holds the seed, the first scene, the screen size, and for every frame its frame time, the
// back key and the pointer events the engine consumed in it. The backend calls `Recorder::beforeStep`
// just before each Engine::step, with the events already queued; the replayer queues the recorded events
// and returns the recorded frame time instead. Because the engine is deterministic for a seed and a
// sequence of frame times and inputs, a replay reaches the same state frame for frame.
//
// File format (text, one frame per line after the header):
//   dressmaker-replay 1
//   seed 42
//   scene LoadingScene
//   screen 1200 800
//   f <dt> <back 0|1> [d|m|u <x> <y>]...
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace eng {

struct RecordedFrame {
    double dt = 0.0;
    bool back = false;
    std::vector<PointerEvent> events;
};

struct Recording {
    std::uint64_t seed = 0;
    std::string scene;
    Vec2 screen{1200.0f, 800.0f};
    std::vector<RecordedFrame> frames;

    void write(std::ostream& out) const;
    // Parses a recording; nullopt (with `error` set) for a malformed one.
    static std::optional<Recording> read(std::istream& in, std::string& error);
};

// A hash of every live object's name, transform, activity and sprite, in creation order: equal hashes
// mean two runs reached the same picture (used to check replays and golden runs).
std::uint64_t worldHash(const World& world);

class Recorder {
public:
    Recorder(std::uint64_t seed, std::string scene, Vec2 screen) {
        rec_.seed = seed;
        rec_.scene = std::move(scene);
        rec_.screen = screen;
    }
    // Records the frame about to run.
    void beforeStep(Engine& engine, double dt);
    const Recording& recording() const { return rec_; }

private:
    Recording rec_;
};

class Replayer {
public:
    explicit Replayer(Recording rec) : rec_(std::move(rec)) {}
    bool done() const { return next_ >= rec_.frames.size(); }
    // Queues the next frame's input and returns its frame time.
    double beforeStep(Engine& engine);
    const Recording& recording() const { return rec_; }

private:
    Recording rec_;
    std::size_t next_ = 0;
};

}  // namespace eng
