/*
 * Gives buttons their hit box, pressed look and tap. A tap goes to the bound target, or to the
 * button's own object when none is set.
 */
#include "engine/ui/ui.hpp"

#include <cmath>

namespace eng {

Rect UIButton::worldBounds() const {
    const GameObject& o = gameObject();
    Vec3 p = o.position();
    Vec3 s = o.lossyScale();
    // Mirrored objects have negative scale; the box still needs positive extents.
    float hw = std::fabs(size.x * s.x) * 0.5f;
    float hh = std::fabs(size.y * s.y) * 0.5f;
    return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

void UIButton::setPressed(bool on) {
    // Repeated calls must not scale twice.
    if (on == pressed_ || pressedScale <= 0.0f) return;
    pressed_ = on;
    GameObject& o = gameObject();
    const float k = on ? pressedScale : 1.0f / pressedScale;
    const Vec3 s = o.localScale();
    o.setLocalScale({s.x * k, s.y * k, s.z});
}

bool UIButton::tap() {
    ++taps_;
    World& w = gameObject().world();
    GameObject* target = onClick.target.valid() ? w.resolve(onClick.target) : &gameObject();
    if (!target || onClick.operation.empty()) return false;
    bool any = false;
    w.forEachComponent<Behaviour>(*target, [&](Behaviour& b) {
        // call comes before any, so later behaviours still receive the tap.
        if (!b.destroyed() && b.enabled()) any = b.call(onClick.operation, onClick.argument) || any;
    });
    return any;
}

}  // namespace eng
