// The pressing stage on the cutting table. The cut cloth lies in the middle with its wrinkles over it and
// three hidden spots; the ordered spray bottle waits at the left, nozzle towards the cloth, and the iron at
// the right, nose towards it.
#include "scenes/pressing.hpp"

#include <string>

#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"
#include "game/flow/Order.hpp"
#include "game/input/Drag.hpp"
#include "game/stages/tailoring/IronWarmUp.hpp"
#include "game/stages/tailoring/PressingScene.hpp"
#include "game/stages/tailoring/pressingTrigger.hpp"
#include "scenes/kit.hpp"
#include "scenes/validate.hpp"

namespace scenes {

namespace {

using eng::Vec2;
using eng::Vec3;

constexpr Vec2 kClothSize{7.5f, 5.0f};  // the cut piece, a little larger than on the cutting table
constexpr Vec3 kShowerHome{-5.3f, 0.3f, 0};
constexpr Vec2 kNozzle{0.72f, 1.15f};  // the bottle is drawn mirrored: the nozzle is at its top right
constexpr Vec3 kIronHome{5.2f, 0.8f, 0};
constexpr Vec2 kIronNose{-1.2f, -0.75f};  // where the steam comes out
constexpr Vec3 kNextButtonAt{5.6f, -6.5f, 0};
constexpr Vec3 kSpots[3] = {{-2.0f, 1.0f, 0}, {1.8f, 1.2f, 0}, {0.2f, -1.1f, 0}};

// The bottle tips forward and back while the trigger is squeezed.
eng::AnimationClip squeezing() {
    eng::AnimationClip c;
    c.name = "squeeze";
    c.length = 0.3f;
    c.loop = true;
    c.tracks.push_back({"", eng::AnimProperty::RotZ, {{0, 0}, {0.15f, -5}, {0.3f, 0}}});
    return c;
}

eng::ParticleDef waterSpray() {
    eng::ParticleDef d;
    d.sprite = {"water_drop", {0.12f, 0.16f}};
    d.rate = 45;
    d.lifetime = 0.5f;
    d.speed = 4.5f;
    d.direction = 5;
    d.spread = 30;
    d.gravity = 4;
    d.startSize = 1.0f;
    d.endSize = 0.6f;
    d.endColor = {1, 1, 1, 0};
    d.sortingOrder = 9;
    d.capacity = 64;
    return d;
}

eng::ParticleDef steam() {
    eng::ParticleDef d;
    d.sprite = {"steam", {0.6f, 0.6f}};
    d.rate = 10;
    d.lifetime = 1.2f;
    d.speed = 0.8f;
    d.direction = 110;
    d.spread = 50;
    d.gravity = -0.3f;  // it rises
    d.startSize = 0.5f;
    d.endSize = 1.5f;
    d.startColor = {1, 1, 1, 0.9f};
    d.endColor = {1, 1, 1, 0};
    d.sortingOrder = 10;
    d.capacity = 48;
    return d;
}

// Small puffs rising from the top of the iron while it heats up.
eng::ParticleDef warmUpPuffs() {
    eng::ParticleDef d;
    d.sprite = {"steam", {0.5f, 0.5f}};
    d.rate = 5;
    d.lifetime = 1.4f;
    d.speed = 0.7f;
    d.direction = 90;
    d.spread = 40;
    d.gravity = -0.2f;  // it rises
    d.startSize = 0.5f;
    d.endSize = 1.4f;
    d.startColor = {1, 1, 1, 0.85f};
    d.endColor = {1, 1, 1, 0};
    d.sortingOrder = 10;
    d.capacity = 16;
    return d;
}

}  // namespace

void buildPressing(eng::Engine& engine) {
    eng::World& w = engine.world();
    addSpriteObject(w, {.name = "Background", .worldAt = Vec3{0, 0, 0}},
                    {.image = "bg_table", .size = {15, 10}, .order = -10});

    auto& stage = w.create("PressingScene").add<PressingScene>();
    stage.ironSprite = variantSprites({.image = "iron_big", .numbers = order::iron.values()}, {3, 2});
    stage.clothesSprite =
        variantSprites({.image = "cloth_piece", .numbers = order::Dress_Color.values()}, kClothSize);
    stage.shower.assign(order::shower.slots(), nullptr);

    addSpriteObject(w, {.name = "Main_cloth", .worldAt = Vec3{0, 0, 0}},
                    {.image = "cloth_piece#5", .size = kClothSize, .order = 1});
    addSpriteObject(w, {.name = "wrinkles", .worldAt = Vec3{0, 0, 0}},
                    {.image = "wrinkles", .size = kClothSize, .order = 2});
    for (int i = 0; i < 3; ++i) {
        auto& spot = addSpriteObject(
            w, {.name = "water_dots " + std::to_string(i + 1), .worldAt = kSpots[i], .tag = "water"},
            {.image = "water_dots", .size = {1.3f, 1.3f}, .order = 3});
        addCollider(spot, {.size = {1.1f, 1.1f}, .trigger = true});
        spot.add<pressingTrigger>();
        // A few drops around the wet spot.
        addSpriteObject(w, {.name = "drop", .parent = &spot, .worldAt = kSpots[i] + Vec3{0.62f, 0.35f, 0}},
                        {.image = "water_drop", .size = {0.18f, 0.24f}, .order = 4});
        addSpriteObject(w, {.name = "drop", .parent = &spot, .worldAt = kSpots[i] + Vec3{-0.55f, -0.45f, 0}},
                        {.image = "water_drop", .size = {0.14f, 0.19f}, .order = 4});
        // Drawn clear from the first frame (the stage also fades them out as it wakes).
        eng::setAlphaRecursive(spot, 0.0f);
    }

    // The spray bottles: the ordered one is switched on and made draggable; the box reaches over the
    // spray in front of the nozzle, so the spray wets what it reaches.
    for (int k : order::shower.values()) {
        auto& bottle =
            addSpriteObject(w,
                            {.name = "shower (" + std::to_string(k) + ")",
                             .worldAt = kShowerHome,
                             .active = false,
                             .tag = "shower"},
                            {.image = "shower_big#" + std::to_string(k), .size = {1.5f, 3}, .order = 8});
        bottle.get<eng::SpriteRenderer>()->flipX = true;
        addCollider(bottle, {.size = {2.5f, 3.0f}, .offset = {0.65f, 0.2f}});
        addAnimator(bottle, {.clips = {squeezing()}});
        stage.shower[static_cast<std::size_t>(k)] = &bottle;
    }
    auto& spray = addObject(
        w, {.name = "Water Spray", .worldAt = Vec3{kShowerHome.x + kNozzle.x, kShowerHome.y + kNozzle.y, 0}});
    stage.showrParticle = &spray.add<eng::ParticleSystem>(waterSpray());

    auto& iron = addSpriteObject(w, {.name = "Main_iron", .worldAt = kIronHome},
                                 {.image = "iron_big#1", .size = {3, 2}, .order = 9});
    addCollider(iron, {.size = {2.8f, 1.8f}, .enabled = false});
    iron.add<Drag>();
    addObject(w, {.name = "Steam", .parent = &iron, .at = {kIronNose.x, kIronNose.y, 0}})
        .add<eng::ParticleSystem>(steam());
    // The sign that it is heating up while the sprayed cloth soaks: a warm glow behind it and puffs from
    // its top (after the steam, which stays the iron's first child).
    auto& warmUp = addObject(w, {.name = "ironWarmUp", .parent = &iron});
    auto& sign = warmUp.add<IronWarmUp>();
    sign.glow =
        &addSpriteObject(w, {.name = "ironGlow", .parent = &warmUp, .worldAt = kIronHome, .active = false},
                         {.image = "iron_glow", .size = {4.6f, 3.0f}, .order = 8});
    auto& puffs = addObject(w, {.name = "ironWarmUpPuffs", .parent = &warmUp, .at = {0.3f, 0.7f, 0}});
    sign.puffs = &puffs.add<eng::ParticleSystem>(warmUpPuffs());

    addSound(w, {.name = "spray_sound", .clip = "spray", .loop = true});
    addSound(w, {.name = "iron_sound", .clip = "iron", .loop = true});

    addBackButton(w);
    addNextButton(w, {.at = kNextButtonAt, .toStage = 6});

    // The hint: the bottle (then, once armed, the iron) to the first spot still to spray (or iron).
    addIdleHint(w, [] {
        IdleHint::Step step;
        for (const char* name : {"water_dots 1", "water_dots 2", "water_dots 3"})
            if (eng::GameObject* spot = eng::Find(name); IdleHint::usable(spot)) {
                step.bringTo = spot;
                break;
            }
        if (!step.bringTo) return step;
        eng::GameObject* iron = eng::Find("Main_iron");
        step.touch = IdleHint::usable(iron) ? iron : eng::FindWithTag("shower");
        return step;
    });
}

}  // namespace scenes

namespace scenes {

void checkPressing(SceneChecker& c) {
    if (auto* stage = c.script<PressingScene>()) {
        auto picture = [](const eng::Sprite& s) { return !s.empty(); };
        c.coversEntries("PressingScene.ironSprite", stage->ironSprite, order::iron, picture);
        c.coversEntries("PressingScene.clothesSprite", stage->clothesSprite, order::Dress_Color, picture);
        c.coversEntries("PressingScene.shower", stage->shower, order::shower,
                        [](const eng::GameObject* o) { return o != nullptr; });
        c.require(stage->showrParticle != nullptr, "PressingScene.showrParticle is not set");
        for (std::int32_t v : order::shower.values()) {
            const auto i = static_cast<std::size_t>(v);
            if (i >= stage->shower.size() || !stage->shower[i]) continue;
            const eng::GameObject& bottle = *stage->shower[i];
            c.require(bottle.tag == "shower" && bottle.get<eng::BoxCollider>() && bottle.get<eng::Animator>(),
                      "shower " + std::to_string(v) + " lacks its tag, collider or animator");
        }
    }
    if (eng::GameObject* iron = c.object("Main_iron")) {
        c.require(iron->get<eng::SpriteRenderer>() && iron->get<eng::BoxCollider>() && iron->get<Drag>(),
                  "Main_iron lacks its sprite, collider or Drag");
        c.require(iron->child(0) && iron->child(0)->get<eng::ParticleSystem>(),
                  "Main_iron's first child has no particle system (the steam)");
    }
    c.component<eng::SpriteRenderer>("Main_cloth");
    c.component<eng::SpriteRenderer>("wrinkles");
    for (const char* name : {"water_dots 1", "water_dots 2", "water_dots 3"}) {
        eng::GameObject* spot = c.object(name);
        if (!spot) continue;
        auto* box = spot->get<eng::BoxCollider>();
        c.require(spot->tag == "water" && spot->get<pressingTrigger>() && box && box->isTrigger,
                  std::string(name) + " lacks its tag, pressingTrigger or trigger");
    }
    for (const char* name : {"spray_sound", "iron_sound"}) c.component<eng::AudioSource>(name);
}

}  // namespace scenes
