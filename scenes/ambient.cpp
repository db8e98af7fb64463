#include "scenes/ambient.hpp"

#include "engine/media/sprite.hpp"
#include "game/frontend/RotateToZaxis.hpp"
#include "game/frontend/closeEyes.hpp"

namespace scenes {

void addBlink(eng::World& w, eng::GameObject& figure, int customer, eng::Vec2 size, int order) {
    auto& closed = w.create("closedEyes", &figure);
    closed.setLocalPosition({0, 0, 0});
    closed
        .add<eng::SpriteRenderer>(eng::Sprite{"customer" + std::to_string(customer) + "_closed", size}, order)
        .setEnabled(false);
    figure.add<closeEyes>().closeEye = &closed;
}

eng::GameObject& addDecoration(eng::World& w, Decoration kind, eng::GameObject* parent, eng::Vec3 at,
                               float swing, int order, float scale) {
    struct Look {
        const char* name;
        eng::Vec2 size;
    };
    static constexpr Look looks[] = {
        {"decoration_flower", {1.0f, 1.0f}},
        {"decoration_star", {1.0f, 1.0f}},
        {"decoration_balloon", {1.0f, 1.5f}},
        {"decoration_spool", {0.8f, 1.0f}},
    };
    const Look& look = looks[static_cast<int>(kind)];
    auto& o = w.create(look.name, parent);
    o.setLocalPosition(at);
    o.setLocalEulerAngles({0, 0, -swing});
    o.add<eng::SpriteRenderer>(eng::Sprite{look.name, {look.size.x * scale, look.size.y * scale}}, order);
    o.add<RotateToZaxis>().zValue = swing;
    return o;
}

}  // namespace scenes
