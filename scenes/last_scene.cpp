#include "scenes/last_scene.hpp"

#include <string>

#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/Order.hpp"
#include "game/input/Drag.hpp"
#include "game/stages/tailoring/lastScene.hpp"
#include "scenes/ambient.hpp"
#include "scenes/kit.hpp"
#include "scenes/validate.hpp"

namespace scenes {

namespace {

// Layout (world units). The customers stand on the showcase stage right of the middle; the finished dress
// arrives from the buttons stage and lies left of them, at (-0.82, -1.85) under "NotToDestroy" (which sits
// at the origin), upright. The receiving trigger is a narrow strip over the customer's body, a little right
// of her middle, and nothing else can reach it: the figures carry no colliders and the dress is the only
// thing that moves. Sorting: stage -10, customer 3, then the dress (its patterns 7 and up, "5" itself
// raised to 6 by the script); the decorations 2; the dressing screen 15, over all of them.
//
// The customer walks off to x 6.66, which is still inside the view (it ends at 7.5): she goes behind the
// dressing screen that stands in front of the right curtain, from x 4.75 to the edge. She is 3 wide, so at
// 6.66 she starts at 5.16. The dress she holds hangs where it touched the strip: its middle at most 0.675
// left of hers (the strip's left edge, 3.35, plus half the dress, 1.125, from her middle at 2.9), so at the
// end it starts at 6.66 - 0.675 - 1.125 = 4.86 at the leftmost, behind the screen too. The strip's height
// keeps the dress's top (1.5 above its middle) below the screen's top, 3.2.
constexpr eng::Vec3 kCustomerAt{2.9f, -1.0f, 0.0f};
constexpr eng::Vec3 kReceiverAt{3.5f, -1.0f, 0.0f};
constexpr eng::Vec2 kReceiver{0.3f, 2.0f};
constexpr eng::Vec3 kScreenAt{6.2f, -1.0f, 0.0f};
constexpr eng::Vec2 kScreenSize{2.9f, 8.4f};  // x 4.75 .. 7.65, y -5.2 .. 3.2

}  // namespace

void buildLastScene(eng::Engine& engine) {
    eng::World& w = engine.world();
    addSpriteObject(w, {.name = "stage"}, {.image = "bg_showcase", .size = {15, 10}, .order = -10});

    w.create("Destroysound");

    for (int n : order::character.values()) {
        eng::GameObject& figure = addSpriteObject(
            w, {.name = "character (" + std::to_string(n) + ")", .at = kCustomerAt},
            {.image = "customer" + std::to_string(n), .size = {3, 6}, .order = 3, .shown = false});
        addBlink(w, figure, n, {3, 6}, 3);  // only the shown one blinks
    }
    // Balloons tied at the curtains, a star under the lights, a flower and a spool on the floor; behind the
    // customer and the dress.
    addDecoration(w, Decoration::balloon, nullptr, {-6.3f, 1.2f, 0}, 8.0f, 2);
    addDecoration(w, Decoration::balloon, nullptr, {6.3f, 1.0f, 0}, 8.0f, 16);  // tied to the screen
    addDecoration(w, Decoration::star, nullptr, {-0.4f, 2.1f, 0}, 12.0f, 2, 0.8f);
    addDecoration(w, Decoration::flower, nullptr, {-5.3f, -4.25f, 0}, 10.0f, 2, 0.8f);
    addDecoration(w, Decoration::spool, nullptr, {-2.5f, -4.3f, 0}, 10.0f, 2, 0.8f);

    // The dressing screen the customer walks behind, in front of her and of the dress she holds.
    addSpriteObject(w, {.name = "dressing_screen", .at = kScreenAt},
                    {.image = "dressing_screen", .size = kScreenSize, .order = 15});

    // The celebration when the customer takes the dress: a cheer and a shower of sparkles over her.
    addObject(w, {.name = "celebration", .at = {kCustomerAt.x, kCustomerAt.y + 1.5f, 0.0f}})
        .add<eng::ParticleSystem>(sparkleBurst(
            {.size = 0.5f, .count = 40, .lifetime = 1.4f, .speed = 4.0f, .spread = 160.0f, .gravity = 3.0f}));
    addSound(w, {.name = "cheersound", .clip = "cheer"});

    // Below the view; comes up to y -2.3 once the customer leaves.
    addNextButton(w, {.at = {0.0f, -7.0f, 0}, .toStage = 10});

    addBackButton(w);

    // Created last: its enable step looks up the figures and the kept dress.
    eng::GameObject& receiver = addObject(w, {.name = "dressReceiver", .at = kReceiverAt});
    addCollider(receiver, {.size = kReceiver, .trigger = true});
    receiver.add<lastScene>();

    // The hint: the dress, while it can still be dragged, onto the customer.
    addIdleHint(w, [] {
        IdleHint::Step step;
        eng::GameObject* dress = eng::Find("5");
        if (!dress || !dress->get<Drag>()) return step;
        step.touch = dress;
        step.bringTo = eng::Find("dressReceiver");
        return step;
    });
}

}  // namespace scenes

namespace scenes {

void checkLastScene(SceneChecker& c) {
    c.eachValue(order::character, [&](std::int32_t n) {
        c.component<eng::SpriteRenderer>("character (" + std::to_string(n) + ")");
        c.object("character (" + std::to_string(n) + ")");
    });
    c.object("Destroysound");
    c.component<eng::AudioSource>("cheersound");
    c.component<eng::ParticleSystem>("celebration");
}

}  // namespace scenes
