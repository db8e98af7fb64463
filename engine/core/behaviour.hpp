// The base of every scene script.
//
// Lifecycle (see also engine.hpp for the frame order):
// - When its object becomes active in the hierarchy (at scene load, on SetActive(true), or when the
//   behaviour is added to an active object) it gets Awake once, then OnEnable if it is enabled.
//   An object created inactive wakes when first activated.
// - Start runs once, before the behaviour's first Update, in the start phase of a frame.
// - Disabling the behaviour or deactivating its object calls OnDisable; deactivating the object also
//   ends the behaviour's routines. A destroyed behaviour gets OnDestroy and no further calls; its routines
//   and delayed calls end.
// - Pointer handlers: OnMouseDown on press over the object's collider, OnMouseDrag once per frame while
//   that pointer stays down (moved or not), OnMouseUp on release wherever the pointer is.
// - OnTriggerEnter / OnTriggerExit receive the other object of a contact.
//
// Named operations: a behaviour binds operations by name (bind), so that delayed calls (Invoke),
// animation end events, button taps (with an optional int or string argument) and routine starts by
// name (bindRoutine + StartCoroutine(name)) can reach it.
//
// Saying ahead (SayAhead): a script that picks pictures when it starts (from the game's state, or from a
// random draw) says which, so that a backend can make their art while the scene before still shows. It is
// asked of a scene built aside and never woken, must change nothing, and is never asked in a game's own
// scene (see ahead.hpp).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"

namespace eng {

class ShownAhead;
using Arg = std::variant<std::monostate, int, std::string>;

class Behaviour : public Component {
  public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}
    virtual void OnDestroy() {}
    // The pictures this script will pick and the hidden objects it will show once its scene opens, as far
    // as they can be known before Awake and Start: told to `ahead`, changing nothing (see ahead.hpp).
    virtual void SayAhead(ShownAhead& /*ahead*/) const {}

    // --- routines and delayed calls ---
    RoutineId StartCoroutine(Routine routine);
    RoutineId StartCoroutine(std::string_view name);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    void Invoke(std::string_view operation, double seconds);
    void CancelInvoke();
    bool IsInvoking(const std::string& operation) const;

    // --- named operations ---
    void bind(std::string name, std::function<void()> op);
    void bind(std::string name, std::function<void(int)> op);
    void bind(std::string name, std::function<void(const std::string&)> op);
    void bindRoutine(std::string name, std::function<Routine()> factory);
    // Calls the operation `name` with `arg` (an operation bound without a parameter ignores it).
    // Returns false when there is no such operation.
    bool call(std::string_view name, const Arg& arg = {});
    bool has(std::string_view name) const;

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

  private:
    friend class World;
    friend class Engine;
    using Op = std::variant<std::function<void()>, std::function<void(int)>,
                            std::function<void(const std::string&)>>;
    // Names are looked up as string views, without making a string of them.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using ByName = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;
    // Shared, so that a call holds its operation (which may rebind or destroy this behaviour while it
    // runs) without copying it.
    ByName<std::shared_ptr<const Op>> ops_;
    ByName<std::function<Routine()>> routines_;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
};

}  // namespace eng
