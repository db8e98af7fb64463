#include "scenes/trace_hint.hpp"

#include <cmath>
#include <cstddef>

#include "engine/physics/physics.hpp"

namespace scenes {

namespace {

eng::Vec2 at(const eng::GameObject& o) {
    return {o.position().x, o.position().y};
}

// The middle of what a finger takes: the collider's box where there is one.
eng::Vec2 middle(const eng::GameObject& o) {
    if (const auto* c = o.get<eng::BoxCollider>()) {
        const eng::Rect r = c->worldBounds();
        return {(r.minX + r.maxX) * 0.5f, (r.minY + r.maxY) * 0.5f};
    }
    return at(o);
}

float distance(eng::Vec2 a, eng::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// How far `p` lies from the segment a..b.
float offSegment(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

bool pending(const eng::GameObject* dot) {
    return IdleHint::usable(dot);
}

}  // namespace

IdleHint::Step TraceHint::step() {
    IdleHint::Step s;
    if (!held || !marker || !aim || !IdleHint::usable(held)) return s;
    const eng::Vec2 pen = at(*marker);
    // The nearest dot still to do.
    std::size_t first = dots.size();
    float nearest = 0.0f;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        if (!pending(dots[i])) continue;
        const float d = distance(at(*dots[i]), pen);
        if (first == dots.size() || d < nearest) first = i, nearest = d;
    }
    if (first == dots.size()) return s;
    // At the line: the stretch on from there, in the line's order (round the end to its start).
    std::size_t last = first;
    if (nearest <= reach) {
        const eng::Vec2 from = at(*dots[first]);
        for (std::size_t k = 1; k < dots.size(); ++k) {
            const std::size_t j = (first + k) % dots.size();
            if (!pending(dots[j])) continue;
            const eng::Vec2 to = at(*dots[j]);
            if (distance(from, to) > longest) break;
            bool straight = true;
            for (std::size_t m = 1; m < k && straight; ++m) {
                const eng::GameObject* between = dots[(first + m) % dots.size()];
                if (pending(between) && offSegment(at(*between), from, to) > reach) straight = false;
            }
            if (!straight) break;
            last = j;
        }
    }
    // The move of the held thing that takes the marker over the stretch's end.
    const eng::Vec2 target = at(*dots[last]);
    const eng::Vec2 move = markerMovesWithHeld ? eng::Vec2{target.x - pen.x, target.y - pen.y}
                                               : eng::Vec2{pen.x - target.x, pen.y - target.y};
    const eng::Vec2 m = middle(*held);
    aim->setPosition({m.x + move.x, m.y + move.y, aim->position().z});
    s.touch = held;
    s.bringTo = aim;
    return s;
}

}  // namespace scenes
