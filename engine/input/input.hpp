// Pointer and back key, and the main camera's mapping between screen pixels and world points.
//
// Backends feed events (pointer down / move / up in screen pixels, back key held or not); the engine
// consumes them once per frame in its pointer phase. Only one pointer exists: a second finger is the
// backend's business to ignore.
#pragma once

#include <vector>

#include "engine/core/math.hpp"

namespace eng {

// The orthographic main camera: `orthographicSize` is half the view height in world units, `aspect` the
// view's width to height. The view is letterboxed into the screen (bars left/right or top/bottom).
struct Camera {
    float orthographicSize = 5.0f;
    float aspect = 1.5f;
    Vec2 position{};
    Vec2 screenSize{1200.0f, 800.0f};  // pixels of the drawable area

    float viewWidth() const { return orthographicSize * 2.0f * aspect; }
    float viewHeight() const { return orthographicSize * 2.0f; }
    // The letterboxed viewport in screen pixels.
    Rect viewport() const;
    Vec2 screenToWorld(Vec2 pixel) const;
    Vec2 worldToScreen(Vec2 world) const;
    Rect worldView() const;
};

struct PointerEvent {
    enum class Kind { Down, Move, Up } kind = Kind::Move;
    Vec2 screen{};
};

class Input {
  public:
    void push(PointerEvent e) { queue_.push_back(e); }
    void setBackKey(bool held) {
        back_ = held;
        if (!held) backTaken_ = false;
    }
    // The back key is tested as held, not as newly pressed.
    // A press taken by something outside the game (a full-screen ad it closed) reads as not held until
    // the key is let go, so the game never sees it.
    bool backKey() const { return back_ && !backTaken_; }
    // The key as the backend feeds it, taken or not (recordings store this).
    bool backKeyFed() const { return back_; }
    void takeBackPress() { backTaken_ = back_; }
    bool pointerDown() const { return down_; }
    Vec2 pointerScreen() const { return screen_; }

    // Engine internals.
    std::vector<PointerEvent>& queue() { return queue_; }
    void setPointer(Vec2 screen, bool down) { screen_ = screen, down_ = down; }

  private:
    std::vector<PointerEvent> queue_;
    Vec2 screen_{};
    bool down_ = false;
    bool back_ = false;
    bool backTaken_ = false;
};

}  // namespace eng
