// Box colliders, trigger contacts and pointer hit tests.
//
// Design note
// - A box collider is a box of `size` centred at `offset` in its object's local space; its world bounds
//   are the axis-aligned box around the transformed corners (rotation and scale included).
// - Contacts: at each step the bounds of the enabled colliders of active objects are gathered and the
//   overlapping pairs found with a uniform grid (see below), then sorted; an "enter" is a pair that
//   overlaps now and did not at the previous step, an "exit" the reverse. A pair counts only when at
//   least one of its colliders is a trigger (a step without triggers finds no pairs at all). Boxes that
//   touch along an edge overlap.
// - The grid: its cell is the median box extent (so a typical box covers one to four cells), grown when
//   the boxes are spread so thinly that there would be more than about four cells per box. Each box is
//   listed in every cell it covers, by a counting sort (no per-cell lists); a pair of boxes is tested in
//   each cell they share but kept only in the cell holding the lower-left corner of their overlap, so it
//   is found exactly once. A box covering more than 16 cells (a background, a shelf) is not listed but
//   tested against every box. That is linear in the boxes for scenes whose boxes are of similar sizes,
//   where sort and sweep grows with the square root of the count per box.
// - Gathering asks each component's dynamic type once whether it is a collider and remembers the answer
//   (a dynamic_cast per component per step was a tenth of the step).
// - Events are collected during the step and dispatched after it, enters before exits, in a fixed order
//   (by the colliders' serial numbers), to the enabled behaviours on both objects. A handler that
//   destroys or disables things cannot break the walk; later events check that their colliders still
//   live and are still enabled.
// - Enabling a collider that already overlaps reports an enter at the next step; a disabled collider or
//   an inactive object reports nothing and leaves its pairs (so re-enabling re-reports).
// - The step reuses its buffers: no allocation per step once they have grown (handlers aside).
#pragma once

#include <cstdint>
#include <typeinfo>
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
    // Finds contacts among the colliders of `world` and dispatches enter/exit events.
    void step(World& world);
    // The collider that a press at `point` hits: topmost by draw order of the object's sprite
    // (sorting order, then nearer z, then later object); objects without a sprite count as order 0.
    BoxCollider* hitTest(const World& world, Vec2 point) const;

    std::size_t contactCount() const { return current_.size(); }
    void clear();

private:
    struct Proxy {
        float minX, maxX, minY, maxY;
        BoxCollider* collider;
        const GameObject* owner;  // the collider's object: two colliders of one object never pair
        std::uint64_t serial;
        bool trigger;
    };
    // The cells a proxy covers, inclusive.
    struct Span {
        std::int32_t x0, x1, y0, y1;
    };
    struct Pair {
        std::uint64_t a, b;  // serials, a < b
        BoxCollider* ca;
        BoxCollider* cb;
        friend bool operator<(const Pair& l, const Pair& r) { return l.a != r.a ? l.a < r.a : l.b < r.b; }
        friend bool operator==(const Pair& l, const Pair& r) { return l.a == r.a && l.b == r.b; }
    };
    void gather(World& world);
    void findPairs();
    void addPair(const Proxy& a, const Proxy& b);
    bool isCollider(const Component& c);
    void dispatch(const Pair& p, bool enter);

    std::vector<Proxy> proxies_;
    std::vector<Pair> current_;
    std::vector<Pair> next_;
    std::vector<Pair> enters_;
    std::vector<Pair> exits_;
    std::vector<BoxCollider*> scratch_;

    // Broad-phase buffers, kept between steps so that a step allocates nothing once they have grown.
    std::vector<float> extents_;
    std::vector<Span> spans_;
    std::vector<std::uint32_t> large_;      // proxies tested against all others
    std::vector<std::uint32_t> cellStart_;  // per cell: first entry in cellItems_ (counting sort)
    std::vector<std::uint32_t> cellItems_;  // proxy indices, cell after cell
    std::vector<Behaviour*> listeners_;      // the behaviours told of one contact
    // Dynamic types of components met so far, and whether each is a BoxCollider (or derives from it).
    std::vector<std::pair<const std::type_info*, bool>> colliderTypes_;
};

}  // namespace eng
