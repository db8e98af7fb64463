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
#include "scenes/stage_controls.hpp"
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

eng::GameObject& spriteObject(eng::World& w, const std::string& name, eng::GameObject* parent, Vec3 worldAt,
                              eng::Sprite sprite, int order, bool active = true) {
    auto& o = w.create(name, parent, active);
    o.setPosition(worldAt);
    o.add<eng::SpriteRenderer>(std::move(sprite), order);
    return o;
}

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
    spriteObject(w, "Background", nullptr, {0, 0, 0}, {"bg_table", {15, 10}}, -10);

    auto& stage = w.create("PressingScene").add<PressingScene>();
    stage.ironSprite.assign(order::iron.slots(), {});
    stage.clothesSprite.assign(order::Dress_Color.slots(), {});
    stage.shower.assign(order::shower.slots(), nullptr);
    for (int k : order::iron.values())
        stage.ironSprite[static_cast<std::size_t>(k)] = {"iron_big#" + std::to_string(k), {3, 2}};
    for (int k : order::Dress_Color.values())
        stage.clothesSprite[static_cast<std::size_t>(k)] = {"cloth_piece#" + std::to_string(k), kClothSize};

    spriteObject(w, "Main_cloth", nullptr, {0, 0, 0}, {"cloth_piece#5", kClothSize}, 1);
    spriteObject(w, "wrinkles", nullptr, {0, 0, 0}, {"wrinkles", kClothSize}, 2);
    for (int i = 0; i < 3; ++i) {
        auto& spot = spriteObject(w, "water_dots " + std::to_string(i + 1), nullptr, kSpots[i],
                                  {"water_dots", {1.3f, 1.3f}}, 3);
        spot.tag = "water";
        spot.add<eng::BoxCollider>(Vec2{1.1f, 1.1f}, true);
        spot.add<pressingTrigger>();
        // A few drops around the wet spot.
        spriteObject(w, "drop", &spot, kSpots[i] + Vec3{0.62f, 0.35f, 0}, {"water_drop", {0.18f, 0.24f}}, 4);
        spriteObject(w, "drop", &spot, kSpots[i] + Vec3{-0.55f, -0.45f, 0}, {"water_drop", {0.14f, 0.19f}},
                     4);
        // Drawn clear from the first frame (the stage also fades them out as it wakes).
        eng::setAlphaRecursive(spot, 0.0f);
    }

    // The spray bottles: the ordered one is switched on and made draggable; the box reaches over the
    // spray in front of the nozzle, so the spray wets what it reaches.
    for (int k : order::shower.values()) {
        auto& bottle = spriteObject(w, "shower (" + std::to_string(k) + ")", nullptr, kShowerHome,
                                    {"shower_big#" + std::to_string(k), {1.5f, 3}}, 8, false);
        bottle.get<eng::SpriteRenderer>()->flipX = true;
        bottle.tag = "shower";
        bottle.add<eng::BoxCollider>(Vec2{2.5f, 3.0f}, false, Vec2{0.65f, 0.2f});
        bottle.add<eng::Animator>(std::vector<eng::AnimationClip>{squeezing()}).setEnabled(false);
        stage.shower[static_cast<std::size_t>(k)] = &bottle;
    }
    auto& spray = w.create("Water Spray");
    spray.setPosition({kShowerHome.x + kNozzle.x, kShowerHome.y + kNozzle.y, 0});
    stage.showrParticle = &spray.add<eng::ParticleSystem>(waterSpray());

    auto& iron = spriteObject(w, "Main_iron", nullptr, kIronHome, {"iron_big#1", {3, 2}}, 9);
    iron.add<eng::BoxCollider>(Vec2{2.8f, 1.8f}).setEnabled(false);
    iron.add<Drag>();
    auto& puff = w.create("Steam", &iron);
    puff.setLocalPosition({kIronNose.x, kIronNose.y, 0});
    puff.add<eng::ParticleSystem>(steam());
    // The sign that it is heating up while the sprayed cloth soaks: a warm glow behind it and puffs from
    // its top (after the steam, which stays the iron's first child).
    auto& warmUp = w.create("ironWarmUp", &iron);
    warmUp.setLocalPosition({0, 0, 0});
    auto& sign = warmUp.add<IronWarmUp>();
    sign.glow = &spriteObject(w, "ironGlow", &warmUp, kIronHome, {"iron_glow", {4.6f, 3.0f}}, 8, false);
    auto& puffs = w.create("ironWarmUpPuffs", &warmUp);
    puffs.setLocalPosition({0.3f, 0.7f, 0});
    sign.puffs = &puffs.add<eng::ParticleSystem>(warmUpPuffs());

    w.create("spray_sound").add<eng::AudioSource>("spray", true);
    w.create("iron_sound").add<eng::AudioSource>("iron", true);

    addBackButton(w);
    addNextButton(w, kNextButtonAt, 6);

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
