// Real input to engine input: mouse and touch to the one pointer, keys to the back key and window keys.
//
// Design note
// - The engine's pointer lives in output pixels (the drawable, which on a high-DPI screen has more
//   pixels than the window has points). Mouse positions come in window points and are scaled by
//   drawable / window; touch positions come as fractions of the window and are scaled by the drawable.
// - One pointer: whichever of the mouse's left button or a finger goes down first owns it until it goes
//   up; a second finger (or the mouse while a finger is down) is ignored meanwhile. The mouse events
//   that SDL makes up from touches are ignored, so a tap is not counted twice.
// - Escape and the Android back key hold the back key while either is held. The game reads the back
//   key as held, once per frame, so a tap shorter than a frame (down and up in one batch of events)
//   still holds it for the next engine step: the release waits for `afterStep`. Losing the window's
//   focus lets go of the back key and ends a press (a release the window never saw would leave a drag
//   stuck).
// - Pointer filters see each pointer event before the engine does and may take it (return true): the
//   app's own layers over the scene (a simulated ad's close control) use them.
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/input/input.hpp"

namespace eng::sdl {

// A point in window points, in output pixels.
Vec2 windowToDrawable(Vec2 point, int windowW, int windowH, int drawableW, int drawableH);

using PointerFilter = std::function<bool(const PointerEvent&)>;

class EventTranslator {
  public:
    struct Result {
        bool quit = false;
        bool toggleFullscreen = false;
        bool toggleDebug = false;
        bool resized = false;
    };

    void setSizes(int windowW, int windowH, int drawableW, int drawableH);
    // Feeds one SDL event into `input`; returns what the window itself should do.
    Result handle(const SDL_Event& e, Input& input);
    void addPointerFilter(PointerFilter f) { filters_.push_back(std::move(f)); }
    // Call after each engine step: lets go of a back key that was tapped and released before it.
    void afterStep(Input& input);

    bool pointerHeld() const { return owner_ != Owner::None; }
    // The last pointer position in output pixels (also while hovering with the mouse).
    Vec2 pointer() const { return last_; }

  private:
    enum class Owner { None, Mouse, Finger };
    void send(Input& input, PointerEvent::Kind kind, Vec2 p);
    Vec2 fromWindow(int x, int y) const;
    Vec2 fromTouch(float x, float y) const;

    int winW_ = 1;
    int winH_ = 1;
    int drawW_ = 1;
    int drawH_ = 1;
    Owner owner_ = Owner::None;
    SDL_TouchID touch_ = 0;
    SDL_FingerID finger_ = 0;
    bool escapeHeld_ = false;
    bool androidBackHeld_ = false;
    bool backSeenByStep_ = true;  // the engine has stepped since the back key went down
    bool releaseAfterStep_ = false;
    Vec2 last_{};
    std::vector<PointerFilter> filters_;
};

}  // namespace eng::sdl
