// The autoplay's hands and eyes: what a scene player uses to play a scene through pointer input only.
//
// A scene player looks at the open scene (objects by name or tag, their positions, sprites, colliders)
// and touches it through the headless backend, never by calling scripts. Every wait is bounded: a player
// that cannot go on returns false with a reason, and the autoplay reports it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/backend/headless/headless.hpp"

namespace autoplay {

class Bot {
  public:
    explicit Bot(eng::Headless& h) : h(h), engine(h.engine()), choices(h.engine().random()) {}

    eng::Headless& h;
    eng::Engine& engine;
    // The player's own choices (how often to tap something, say). A copy of the game's generator as it
    // stood when the bot was made, so the choices follow the seed, but drawn apart from the game's: a
    // draw from the game's own would be a step of the game that no recording of its input holds, and a
    // replay of the recording would then draw differently (another order at the next counter).
    eng::Random choices;
    std::string reason;  // why the last step failed
    // Whether something outside the scene covers the screen (a full-screen ad): touches wait until it
    // has gone, as a player's would.
    std::function<bool()> screenCovered;
    // Where the covering ad's close control is (a world point), if it shows one: a player waiting while
    // an ad covers the game looks at it for a moment and then taps it. Unset, ads close by themselves.
    std::function<std::optional<eng::Vec2>()> coverClose;
    // The game time at which the whole run ends: every wait stops there.
    double deadline = 1e300;
    bool timeUp() const { return engine.time() >= deadline - 1e-6; }

    // Steps frames until `cond` holds; false (with a reason) after `maxSeconds`, at the deadline, or at once
    // when the game has asked to quit.
    bool waitFor(const std::function<bool()>& cond, double maxSeconds, const std::string& what);
    // Waits until an active object of that name exists.
    eng::GameObject* waitForObject(const std::string& name, double maxSeconds = 30.0);
    // Waits until the named UI button exists and is interactable and its tweens have settled, then taps it.
    bool tapButton(const std::string& name, double maxSeconds = 30.0);
    // Waits until the object's collider is enabled, then presses it at its collider's centre and releases.
    bool tapObject(const std::string& name, double maxSeconds = 30.0);
    // Presses the object at its collider's centre, drags to `to` over `seconds`, and releases.
    bool drag(eng::GameObject& obj, eng::Vec2 to, double seconds = 0.5);
    // The centre of the object's collider (or its position).
    static eng::Vec2 centre(const eng::GameObject& obj);
    // The end of every stage: waits until the named next button stands fully inside the view, usable and
    // settled, taps it, and waits until the stage has handed over to the loading screen.
    bool leaveByNextButton(const std::string& name = "nextButton", double maxSeconds = 30.0);
    // Whether the stage has sent its next button into the view (its centre is inside it): the stage is
    // done, so a player taking over a stage someone else played skips to leaving it.
    bool nextButtonComing(const std::string& name = "nextButton") const;
    // Waits until the scene is no longer `scene` (a next button or the loading screen moved on).
    bool waitForSceneChange(const std::string& scene, double maxSeconds = 60.0);
    // Waits until nothing covers the screen.
    bool waitUncovered(double maxSeconds = 30.0);
    bool fail(const std::string& why) {
        reason = why;
        return false;
    }
};

// Plays the open scene until it hands over to the next one; false (with bot.reason) when stuck.
using ScenePlayer = std::function<bool(Bot&)>;

// The player for a scene, or null for a scene the autoplay does not know.
ScenePlayer playerFor(const std::string& scene);

}  // namespace autoplay
