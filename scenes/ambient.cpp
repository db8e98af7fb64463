/*
 * Both helpers build a sprite object through the scene kit, then attach the script that moves it:
 * the blink script gets the hidden overlay, the sway script the far end of its swing.
 */
#include "scenes/ambient.hpp"

#include "engine/media/sprite.hpp"
#include "game/frontend/RotateToZaxis.hpp"
#include "game/frontend/closeEyes.hpp"
#include "scenes/kit.hpp"

namespace scenes {

void addBlink(eng::World& w, eng::GameObject& figure, int customer, eng::Vec2 size, int order) {
    auto& closed = addSpriteObject(w, {.name = "closedEyes", .parent = &figure},
                                   {.image = "customer" + std::to_string(customer) + "_closed",
                                    .size = size,
                                    .order = order,
                                    .shown = false});
    figure.add<closeEyes>().closeEye = &closed;
}

eng::GameObject& addDecoration(eng::World& w, Decoration kind, eng::GameObject* parent, eng::Vec3 at,
                               float swing, int order, float scale) {
    struct Look {
        const char* name;
        eng::Vec2 size;
    };
    // Indexed by the enum's value, so the rows must keep the order of Decoration: balloon is 2,
    // the third row.
    static constexpr Look looks[] = {
        {"decoration_flower", {1.0f, 1.0f}},
        {"decoration_star", {1.0f, 1.0f}},
        {"decoration_balloon", {1.0f, 1.5f}},
        {"decoration_spool", {0.8f, 1.0f}},
    };
    const Look& look = looks[static_cast<int>(kind)];
    // The scale multiplies the picture size, not the object's own scale: a balloon at 2 is drawn 2
    // x 3.
    auto& o = addSpriteObject(
        w, {.name = look.name, .parent = parent, .at = at, .angles = {0, 0, -swing}},
        {.image = look.name, .size = {look.size.x * scale, look.size.y * scale}, .order = order});
    o.add<RotateToZaxis>().zValue = swing;
    return o;
}

}  // namespace scenes
