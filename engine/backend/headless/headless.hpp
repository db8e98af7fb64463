// The headless backend: deterministic stepping and input injection.
//
// It drives an Engine without a window: frames of an exact frame time, pointer presses, drags and
// releases at world points (converted through the main camera, as a finger on a screen would be), the back
// key, and taps of UI buttons by object name. Tests, the autoplay and the benchmarks stand on it.
//
//   Headless h(engine);
//   h.press({1, 2}); h.dragTo({3, 2}, 0.5); h.release();
//   h.run(2.0);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace eng {

class Recorder;

class Headless {
  public:
    explicit Headless(Engine& engine, double frameTime = 1.0 / 60.0);

    Engine& engine() { return engine_; }
    double frameTime() const { return frameTime_; }
    void setFrameTime(double dt) { frameTime_ = dt; }

    // Steps `n` frames of the frame time.
    void frames(int n = 1);
    // Steps one frame of an explicit duration.
    void frameOf(double dt);
    // Steps frames until `seconds` of game time have passed (the last frame may be shorter).
    void run(double seconds);
    // Steps frames until `done()` holds or `maxSeconds` pass; returns whether it held.
    bool runUntil(const std::function<bool()>& done, double maxSeconds);

    // Pointer at world points. Each call queues an event for the next frame and steps that frame.
    void press(Vec2 world);
    void moveTo(Vec2 world);
    void release();
    // Moves the held pointer in a straight line to `world` over `seconds`, one step per frame.
    void dragTo(Vec2 world, double seconds);
    // Press, drag along the points (each segment over `secondsPerSegment`) and release.
    void dragPath(const std::vector<Vec2>& points, double secondsPerSegment);
    // Press and release at one point (two frames).
    void tap(Vec2 world);
    Vec2 pointer() const { return pointer_; }
    bool pointerDown() const { return down_; }

    // The back key held or not (stays as set until changed).
    void holdBack(bool held);

    // Taps the UI button on the active object `name` at its centre. False when there is none.
    bool tapButton(const std::string& name);

    // Records every frame stepped from now on (null: stop recording).
    void setRecorder(Recorder* r) { recorder_ = r; }
    // Runs after every frame this steps (a browser page draws the frame there and hands it to the page).
    void afterEachFrame(std::function<void()> f) { afterFrame_ = std::move(f); }
    // The real time the last frame's Engine::step took, in seconds (for measurements).
    double lastStepSeconds() const { return lastStep_; }

  private:
    void stepOnce(double dt);
    Engine& engine_;
    Recorder* recorder_ = nullptr;
    std::function<void()> afterFrame_;
    double lastStep_ = 0.0;
    double frameTime_;
    Vec2 pointer_{};
    bool down_ = false;
};

}  // namespace eng
