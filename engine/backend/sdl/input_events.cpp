/*
 * Turns one SDL event at a time into back-key changes and pointer events for the engine. Positions
 * are converted with the sizes last given to setSizes, then pass through send, which records them
 * and lets the filters take them before the engine does. The owner decides which presses, moves
 * and releases count. A back key tapped between two steps needs afterStep to finish its release.
 */
#include "engine/backend/sdl/input_events.hpp"

namespace eng::sdl {

// A window size of zero or less gives a scale of 1, so there is no division by zero.
Vec2 windowToDrawable(Vec2 p, int windowW, int windowH, int drawableW, int drawableH) {
    float sx = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f;
    float sy = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1.0f;
    return {p.x * sx, p.y * sy};
}

// Needed before the first pointer event and after each resize: the starting sizes of 1 by 1 leave
// mouse points unscaled and squeeze touches into a single pixel.
void EventTranslator::setSizes(int windowW, int windowH, int drawableW, int drawableH) {
    winW_ = windowW;
    winH_ = windowH;
    drawW_ = drawableW;
    drawH_ = drawableH;
}

// With an 800-point window on a 1600-pixel drawable, x = 10 becomes 10.5 and then 21.
Vec2 EventTranslator::fromWindow(int x, int y) const {
    // The centre of the window point the mouse is on.
    return windowToDrawable({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, winW_, winH_,
                            drawW_, drawH_);
}

Vec2 EventTranslator::fromTouch(float x, float y) const {
    return {x * static_cast<float>(drawW_), y * static_cast<float>(drawH_)};
}

// The position is stored before the filters run, so pointer() follows events they take too.
// Filters run in the order they were added, and the first to return true hides the event from the
// later ones and from the engine.
void EventTranslator::send(Input& input, PointerEvent::Kind kind, Vec2 p) {
    last_ = p;
    PointerEvent e{kind, p};
    for (auto& f : filters_)
        if (f(e)) return;
    input.push(e);
}

// A new press in the meantime clears releaseAfterStep_ in handle, so a delayed release cannot cut
// it short.
void EventTranslator::afterStep(Input& input) {
    backSeenByStep_ = true;
    if (releaseAfterStep_) {
        releaseAfterStep_ = false;
        input.setBackKey(escapeHeld_ || androidBackHeld_);
    }
}

EventTranslator::Result EventTranslator::handle(const SDL_Event& e, Input& input) {
    Result r;
    switch (e.type) {
        case SDL_QUIT:
            r.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                escapeHeld_ = androidBackHeld_ = false;
                releaseAfterStep_ = false;
                input.setBackKey(false);
                if (owner_ != Owner::None) {
                    // The owner is cleared first, so a filter that asks pointerHeld() during the
                    // Up already gets false. The event has no position of its own, hence last_.
                    owner_ = Owner::None;
                    send(input, PointerEvent::Kind::Up, last_);
                }
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                       e.window.event == SDL_WINDOWEVENT_RESIZED) {
                r.resized = true;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                bool wasHeld = escapeHeld_ || androidBackHeld_;
                (k == SDLK_ESCAPE ? escapeHeld_ : androidBackHeld_) = down;
                bool held = escapeHeld_ || androidBackHeld_;
                // Only the change from no key to one key starts a new press. Key repeats, or the
                // second key joining the first, leave the flag alone.
                if (held && !wasHeld) backSeenByStep_ = false;
                // Down and up before a step: the down sets the back key, the up only sets
                // releaseAfterStep_, and afterStep lets go. If a step came between them, the up
                // lets go at once.
                if (!held && !backSeenByStep_) {
                    releaseAfterStep_ = true;  // tapped within one frame: the next step still sees it
                } else {
                    releaseAfterStep_ = false;
                    input.setBackKey(held);
                }
            }
            // Without the repeat test, holding F11 would flip fullscreen again and again.
            if (down && !e.key.repeat) {
                if (k == SDLK_F11) r.toggleFullscreen = true;
                if (k == SDLK_F1) r.toggleDebug = true;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (owner_ != Owner::None) break;
            owner_ = Owner::Mouse;
            send(input, PointerEvent::Kind::Down, fromWindow(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // With no owner the move still goes through, which is how hovering reaches the engine.
            if (e.motion.which == SDL_TOUCH_MOUSEID || owner_ == Owner::Finger) break;
            send(input, PointerEvent::Kind::Move, fromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // The press may have been ignored, or already ended by a loss of focus; its release
            // must not send an Up of its own.
            if (owner_ != Owner::Mouse) break;
            owner_ = Owner::None;
            send(input, PointerEvent::Kind::Up, fromWindow(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
            if (owner_ != Owner::None) break;
            owner_ = Owner::Finger;
            touch_ = e.tfinger.touchId;
            finger_ = e.tfinger.fingerId;
            send(input, PointerEvent::Kind::Down, fromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            // Both ids must match those stored at the press, so another finger cannot move or end
            // it.
            if (owner_ != Owner::Finger || e.tfinger.touchId != touch_ || e.tfinger.fingerId != finger_)
                break;
            send(input, PointerEvent::Kind::Move, fromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (owner_ != Owner::Finger || e.tfinger.touchId != touch_ || e.tfinger.fingerId != finger_)
                break;
            owner_ = Owner::None;
            send(input, PointerEvent::Kind::Up, fromTouch(e.tfinger.x, e.tfinger.y));
            break;
        default:
            break;
    }
    return r;
}

}  // namespace eng::sdl
