// Box colliders, trigger contacts and pointer hit tests.
//
// Design note
// - A box collider is a box of `size` centred at `offset` in its object's local space; its world bounds
//   are the axis-aligned box around the transformed corners (rotation and scale included).
// - Contacts: at each step the enabled colliders of active objects are sorted by their left edge and
//   swept (sort and sweep on x, then a y test), which is close to n log n for scenes whose boxes are
//   spread over the view, instead of all pairs. The pairs found are kept sorted; an "enter" is a pair
//   that overlaps now and did not at the previous step, an "exit" the reverse. A pair counts only when at
//   least one of its colliders is a trigger.
// - Events are collected during the step and dispatched after it, enters before exits, in a fixed order
//   (by the colliders' serial numbers), to the enabled behaviours on both objects. A handler that
//   destroys or disables things cannot break the walk; later events check that their colliders still
//   live and are still enabled. Once a contact's dispatch has begun both sides hear of it, even if the
//   first side's handler destroyed its own object (as the game's scripts expect whatever the creation
//   order); a side that is itself destroyed or deactivated by then is not told.
// - Enabling a collider that already overlaps reports an enter at the next step; a disabled collider or
//   an inactive object reports nothing, not even an exit, and drops its pairs (so re-enabling re-reports).
// - The pairs kept from the previous step hold only serial numbers that matter: a collider may have been
//   destroyed and freed since. Exits find their colliders by serial in the current list of colliders,
//   never through a pointer kept from an earlier frame.
// - Only pairs with a trigger are wanted, so a trigger is swept against every box after it and any other
//   box only against the triggers after it: scenes of many solids and a few triggers pay for the few.
// - The step reuses its buffers: no allocation per step once they have grown (handlers aside). The list of
// colliders is
//   kept between steps and rebuilt only when the world's version says components came or went; the
//   sweep order of the last step is the starting point of this step's sort (boxes move little).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"

namespace eng {

class BoxCollider : public Component {
  public:
    Vec2 size{1.0f, 1.0f};
    Vec2 offset{};
    bool isTrigger = false;

    BoxCollider() = default;
    explicit BoxCollider(Vec2 s, bool trigger = false, Vec2 off = {})
        : size(s), offset(off), isTrigger(trigger) {}

    Rect worldBounds() const;
};

class Physics {
  public:
    // With room for more contacts than a scene makes at once, so that a step does not grow its lists.
    Physics();
    // Finds contacts among the colliders of `world` and dispatches enter/exit events.
    void step(World& world);
    // The collider that a press at `point` hits: topmost by draw order of the object's sprite
    // (sorting order, then nearer z, then later object); objects without a sprite count as order 0.
    // Every enabled collider of an object counts, triggers included.
    BoxCollider* hitTest(const World& world, Vec2 point) const;

    std::size_t contactCount() const { return current_.size(); }
    void clear();

  private:
    // A collider taking part in this step, in gather order.
    struct Proxy {
        BoxCollider* collider;
        const GameObject* owner;
        std::uint64_t serial;
        bool trigger;
    };
    // What the sweep reads: only the bounds, packed together in sweep order.
    struct Bounds {
        float minX, maxX, minY, maxY;
    };
    struct Pair {
        std::uint64_t a, b;  // serials, a < b
        BoxCollider* ca;
        BoxCollider* cb;
        friend bool operator<(const Pair& l, const Pair& r) { return l.a != r.a ? l.a < r.a : l.b < r.b; }
        friend bool operator==(const Pair& l, const Pair& r) { return l.a == r.a && l.b == r.b; }
    };
    void gather(World& world);
    void sortForSweep();
    void dispatch(const Pair& p, bool enter);

    std::vector<Proxy> proxies_;
    std::vector<Bounds> gathered_;                       // bounds in gather order
    std::vector<std::pair<float, std::uint32_t>> keys_;  // (left edge, gather index), sorted
    std::vector<Bounds> sorted_;                         // bounds in sweep order
    std::vector<std::uint32_t> sortedIndex_;             // gather index at each sweep position
    std::vector<Pair> current_;
    std::vector<Pair> next_;
    std::vector<Pair> enters_;
    std::vector<Pair> exits_;
    std::vector<std::uint32_t> triggers_;    // sweep positions of the triggers
    std::vector<std::uint32_t> candidates_;  // sweep positions that passed the y test
    std::vector<std::uint64_t> pairKeys_;    // this step's pairs as (gather index << 32 | index)
    // Every collider of the world in serial order, rebuilt when the world's version changes (no casts
    // per step; its pointers stay valid until then).
    std::vector<BoxCollider*> colliders_;
    const World* collidersWorld_ = nullptr;
    std::uint64_t collidersVersion_ = 0;
};

}  // namespace eng
