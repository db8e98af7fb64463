// The scene validator: checks a built scene against what its scripts look up, so that a scene-building
// error (a missing object, a wrong tag, an array too short for a game-state value, a button bound to an
// operation nobody answers) is caught by the tests, not in play.
//
// validateScene() loads the scene now and runs, in this order:
// - the checks every scene gets: each button's tap reaches a behaviour that answers its operation; a next
//   button passes a stage number of the scene table;
// - for the stages 1 to 9: a BackButton naming a registered scene, and a next button ("nextButton", or
//   "nextScene" in the checkout) that leads to the following stage;
// - the scene's own check from the table in validate.cpp (each scene adds one line there): the scene's
//   inventory, everything its scripts look up by name, tag or array index for every value of the order;
//   when it finds a problem the validator stops there, since the scene's scripts may fail as it starts;
// - then one frame, after which every scene of the game (the loading screen and the scene table) has set
//   the camera's aspect to 1.5;
// - then up to 2.5 s until the scene asks for its banner: no touchable object (a button with an operation,
//   a collider) lies within kBannerClearance of that banner, when it is asked for and a second later;
// - in the children's-store profile, the scene has its parental gate.
// A check uses the SceneChecker below to look things up the way its scripts do and to note problems.
//
// Game-state ranges: the arrays that stages index with an order field must have an entry at every value of
// the field's range (order::*). covers() checks a length; acrossRange() runs the scene once per value of a
// field, for checks of what a stage finds when it starts with that value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/engine.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Order.hpp"
#include "scenes/kit.hpp"

namespace scenes {

// An order field of the game state with the values the order counter draws for it (game/flow/Order.hpp).
using OrderRange = order::Range;

class SceneChecker {
  public:
    SceneChecker(eng::Engine& engine, std::string scene) : engine_(engine), scene_(std::move(scene)) {}

    eng::Engine& engine() { return engine_; }
    const std::string& scene() const { return scene_; }

    // An active object by exact name, as a script's Find sees it; a problem when there is none.
    eng::GameObject* object(std::string_view name);
    // An object by name, active or not (one that a script activates later or holds by reference).
    eng::GameObject* anyObject(std::string_view name);
    // An active object with the tag; a problem when there is none.
    eng::GameObject* tagged(std::string_view tag);
    // The component T on the object of that name (active or not); a problem when either is missing.
    template <class T>
    T* component(std::string_view objectName) {
        eng::GameObject* o = anyObject(objectName);
        if (!o) return nullptr;
        T* c = o->get<T>();
        if (!c) problem("object \"" + std::string(objectName) + "\" lacks a " + typeName(typeid(T)));
        return c;
    }
    // The one instance of script T in the scene (active or not); a problem when there is none.
    template <class T>
    T* script() {
        for (eng::GameObject* o : engine_.world().objects())
            if (T* t = o->get<T>()) return t;
        problem("no " + typeName(typeid(T)) + " in the scene");
        return nullptr;
    }

    // An array that a script indexes with the field has an entry at every value of its range.
    void covers(std::string_view what, std::size_t size, const OrderRange& range);
    // The same, and each entry in the range is set (`isSet`: a sprite with a picture, an object reference).
    template <class V, class Pred>
    void coversEntries(std::string_view what, const std::vector<V>& values, const OrderRange& range,
                       Pred isSet) {
        covers(what, values.size(), range);
        for (std::int32_t v = range.low; v <= range.high && static_cast<std::size_t>(v) < values.size(); ++v)
            if (!isSet(values[static_cast<std::size_t>(v)]))
                problem(std::string(what) + "[" + std::to_string(v) + "] is empty (" + range.field + " " +
                        std::to_string(v) + ")");
    }
    // For each value of the field: sets it in the game state, loads the scene afresh, steps one frame and
    // runs `body`; problems noted meanwhile name the value. The field gets its old value back after.
    void acrossRange(const OrderRange& range, const std::function<void(std::int32_t value)>& body);
    // For each value of the field: sets it in the game state and runs `body` on the scene as it is (for
    // what a script looks up by a name built from the value); problems noted meanwhile name the value.
    void eachValue(const OrderRange& range, const std::function<void(std::int32_t value)>& body);
    // Each of the objects has the component T (active or not).
    template <class T>
    void components(std::initializer_list<const char*> objectNames) {
        for (const char* name : objectNames) component<T>(name);
    }
    // Each dress of the array carries a pattern child for every cloth (order::kDressPatterns).
    void dressPatterns(std::string_view what, const std::vector<eng::GameObject*>& dresses);
    // The object of that name is active and carries a trigger.
    eng::GameObject* trigger(std::string_view name);

    void require(bool ok, const std::string& what) {
        if (!ok) problem(what);
    }
    void problem(const std::string& what);
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    static std::string typeName(const std::type_info& type);

    eng::Engine& engine_;
    std::string scene_;
    std::string context_;  // prefixed to problems (the value of acrossRange)
    std::vector<std::string> problems_;
};

// How near the banner a scene asks for a touchable object may lie, in world units.
inline constexpr float kBannerClearance = 0.5f;
// How long the validator waits for a scene's banner request (the menu asks 2.3 s after it starts).
inline constexpr int kBannerWaitFrames = 150;

// A scene's own check.
using SceneCheck = std::function<void(SceneChecker&)>;
// The check registered for a scene (validate.cpp), or none.
SceneCheck checkFor(const std::string& scene);

// Sizes for small fingers (kMinTouchSize and kMinTouchGap, in the scene kit). Everything a child touches
// (a UI button, or a collider on an object whose scripts answer a press; a trigger only when it is
// dragged) is at least kMinTouchSize world units each way, active or not; of those that take a touch at
// the moment on screen, no two come closer than kMinTouchGap. What a shown panel's backdrop (or any UI
// button above it) wholly covers takes no touch at the moment. Run on a scene after its first frame.
void checkTouchAreas(SceneChecker& c);

// Validates a registered scene (see the file's note). Returns the problems found; empty when sound.
// The scene is left open in `engine`.
std::vector<std::string> validateScene(eng::Engine& engine, const std::string& scene);
// The same with `own` in place of the scene's registered check (none when empty): for stand-ins of a
// scene in tests.
std::vector<std::string> validateScene(eng::Engine& engine, const std::string& scene, const SceneCheck& own);

}  // namespace scenes
