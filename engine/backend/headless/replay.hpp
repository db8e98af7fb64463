// Recording and replaying input, frame for frame.
//
// A recording holds the seed, the first scene, the screen size, the stored settings the run started
// with (the main menu looks different once the privacy notice was accepted), and for every frame its frame
// time, the back key and the pointer events the engine consumed in it. The backend calls
// `Recorder::beforeStep` just before each Engine::step, with the events already queued; the replayer queues
// the recorded events and returns the recorded frame time instead. Because the engine is deterministic for a
// seed and a sequence of frame times and inputs, a replay reaches the same state frame for frame.
//
// A recorder can also write the file as it goes (streamTo): the header at once, each frame's line as it is
// recorded, flushed at least every second of game time, so a run that is cut short leaves a recording
// that replays up to where it stopped. A finished recording ends with the world hash of its last frame,
// and a replay compares its own against it.
//
// File format (text, one frame per line after the header; "\r\n" line ends are read too):
//   dressmaker-replay 1
//   seed 42
//   scene LoadingScene
//   screen 1200 800
//   setting <value> <key>       (one per stored setting at the start; the key is the rest of the line)
//   f <dt> <back 0|1> [d|m|u <x> <y>]...
//   hash <16 hex digits>        (the world hash after the last frame; missing when cut short)
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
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
    std::map<std::string, int> settings;  // the stored settings at the start
    std::vector<RecordedFrame> frames;
    std::optional<std::uint64_t> finalHash;  // the world hash after the last frame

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
    // The stored settings the run starts with (before streamTo).
    void setSettings(std::map<std::string, int> settings) { rec_.settings = std::move(settings); }
    // Writes the recording to `out` as it goes: the header now, then every frame as it is recorded, flushed
    // whenever `flushSeconds` of game time have passed since the last flush.
    void streamTo(std::ostream* out, double flushSeconds = 1.0);
    // Records the frame about to run.
    void beforeStep(Engine& engine, double dt);
    // Ends the recording with the world hash of the last frame (and, when streaming, writes and flushes
    // it).
    void finish(std::uint64_t worldHash);
    // Writes out the frames recorded since the last flush (when streaming).
    void flush();
    const Recording& recording() const { return rec_; }

  private:
    Recording rec_;
    std::ostream* out_ = nullptr;
    double flushSeconds_ = 1.0;
    double sinceFlush_ = 0.0;
    std::string pending_;  // whole lines not yet written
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
