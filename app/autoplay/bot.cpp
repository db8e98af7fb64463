/*
 * Turns a player's wishes into taps and drags on the headless backend, each preceded by a wait on
 * the state of the scene. The waits go through waitFor, which steps the frames, closes covering
 * ads and records the reason for a failure. Objects are looked up again while frames pass, since
 * the scene can change under a wait.
 */
#include "app/autoplay/bot.hpp"

#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"

namespace autoplay {

bool Bot::waitFor(const std::function<bool()>& cond, double maxSeconds, const std::string& what) {
    auto quit = [&] { return engine.device().quitRequested(); };
    // A game that has asked to quit gets no further frames: the player gives up and the run ends. So
    // does a run whose time is up.
    // Frames until the condition holds; a full-screen ad that shows a close control is closed with a
    // tap after a person's look at it (the game stands still under it, so waiting would not end).
    constexpr double kLookAtAd = 1.0;
    double waited = 0.0;
    double coveredFor = 0.0;
    bool held = !quit() && !timeUp();
    while (held && !quit() && !timeUp() && !cond()) {
        // Tested after cond, so the state left by the last frame still counts and a limit of 0
        // still gets one look.
        if (waited >= maxSeconds) {
            held = false;
            break;
        }
        const bool covered = screenCovered && screenCovered();
        // Only unbroken cover adds up. At 0.25 s a frame, the fourth covered look in a row reaches
        // 1.0 and taps.
        coveredFor = covered ? coveredFor + h.frameTime() : 0.0;
        if (covered && coverClose && coveredFor >= kLookAtAd) {
            if (std::optional<eng::Vec2> at = coverClose()) {
                h.tap(*at);
                // The tap is charged to the limit as two frames, so an ad that never closes cannot
                // keep the loop going for ever.
                waited += 2.0 * h.frameTime();
                coveredFor = 0.0;
                continue;
            }
        }
        h.frames(1);
        waited += h.frameTime();
    }
    // Quit and deadline outrank a condition that has just come true, so the caller stops instead
    // of touching the game again.
    if (quit()) return fail("the game quit in " + engine.activeScene());
    if (timeUp()) return fail("the time limit was reached in " + engine.activeScene());
    if (held) return true;
    return fail("timed out waiting for " + what + " in " + engine.activeScene());
}

eng::GameObject* Bot::waitForObject(const std::string& name, double maxSeconds) {
    eng::GameObject* found = nullptr;
    // The result can be dropped: each look overwrites found, so it is null after a timeout, and
    // the reason is already set.
    waitFor([&] { return (found = engine.world().find(name)) != nullptr; }, maxSeconds, "object " + name);
    return found;
}

bool Bot::waitUncovered(double maxSeconds) {
    if (!screenCovered) return true;
    return waitFor([&] { return !screenCovered(); }, maxSeconds, "the full-screen ad to close");
}

bool Bot::tapButton(const std::string& name, double maxSeconds) {
    // Waiting out an ad first keeps that time off maxSeconds; ready looks at the cover again
    // because another ad may come up meanwhile.
    if (!waitUncovered()) return false;
    auto ready = [&] {
        eng::GameObject* o = engine.world().find(name);
        if (!o) return false;
        auto* b = o->get<eng::UIButton>();
        return b && b->enabled() && b->interactable && !eng::Tween::IsTweening(*o) &&
               !(screenCovered && screenCovered());
    };
    if (!waitFor(ready, maxSeconds, "button " + name)) return false;
    return h.tapButton(name);
}

bool Bot::tapObject(const std::string& name, double maxSeconds) {
    eng::GameObject* o = nullptr;
    auto ready = [&] {
        // Refreshed at each look, so the tap below uses the object that passed the last one.
        o = engine.world().find(name);
        auto* c = o ? o->get<eng::BoxCollider>() : nullptr;
        return c && c->enabled() && !(screenCovered && screenCovered());
    };
    if (!waitFor(ready, maxSeconds, "pressable " + name)) return false;
    h.tap(centre(*o));
    return true;
}

eng::Vec2 Bot::centre(const eng::GameObject& obj) {
    if (auto* c = obj.get<eng::BoxCollider>()) {
        eng::Rect r = c->worldBounds();
        return {(r.minX + r.maxX) * 0.5f, (r.minY + r.maxY) * 0.5f};
    }
    eng::Vec3 p = obj.position();
    return {p.x, p.y};
}

bool Bot::drag(eng::GameObject& obj, eng::Vec2 to, double seconds) {
    // The id is taken before the wait, because obj may be destroyed while frames run; it is
    // resolved before obj is used again. True means the gesture was made, not that the target took
    // the object.
    eng::ObjectId id = obj.id();
    if (!waitUncovered()) return false;
    if (!engine.world().resolve(id)) return fail("the object to drag went away in " + engine.activeScene());
    h.press(centre(obj));
    h.dragTo(to, seconds);
    h.release();
    return true;
}

bool Bot::nextButtonComing(const std::string& name) const {
    eng::GameObject* o = engine.world().find(name);
    auto* b = o ? o->get<eng::UIButton>() : nullptr;
    if (!b) return false;
    eng::Rect r = b->worldBounds();
    // One look without waiting, and the centre is enough: with a view from -5 to 5, a button
    // spanning 3.5 to 5.5 counts here but has not yet arrived for leaveByNextButton.
    return engine.camera().worldView().contains({(r.minX + r.maxX) * 0.5f, (r.minY + r.maxY) * 0.5f});
}

bool Bot::leaveByNextButton(const std::string& name, double maxSeconds) {
    // Remembered before the tap, so that the change can be told afterwards even if the next scene
    // opens at once.
    const std::string scene = engine.activeScene();
    auto arrived = [&] {
        eng::GameObject* o = engine.world().find(name);
        auto* b = o ? o->get<eng::UIButton>() : nullptr;
        if (!b || !b->enabled() || !b->interactable || eng::Tween::IsTweening(*o)) return false;
        eng::Rect view = engine.camera().worldView();
        eng::Rect r = b->worldBounds();
        return r.minX >= view.minX && r.maxX <= view.maxX && r.minY >= view.minY && r.maxY <= view.maxY;
    };
    if (!waitFor(arrived, maxSeconds, "the next button " + name + " to arrive")) return false;
    if (!tapButton(name)) return false;
    return waitForSceneChange(scene, 10.0);
}

bool Bot::waitForSceneChange(const std::string& scene, double maxSeconds) {
    return waitFor([&] { return engine.activeScene() != scene; }, maxSeconds,
                   "the scene to change from " + scene);
}

}  // namespace autoplay
