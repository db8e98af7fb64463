/*
 * Puts sprites, tweens, particles, sound, dragging and UI drawing to work side by side, so that
 * each can be seen running. buildTestScene creates the objects and attaches small behaviours;
 * those for dragging, turning and filling act on their own object or on pointers the builder hands
 * them, while TestSceneScript finds its objects by name as it starts and sets the looping tweens
 * and particles going. Those names are shared by builder, script and checkTestScene, and must
 * change in all three together.
 */
#include "scenes/test_scene.hpp"

#include <cmath>
#include <cstdio>

#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"
#include "scenes/kit.hpp"
#include "scenes/validate.hpp"

namespace scenes {

namespace {
// Follows the pointer while held; enough to see dragging work before the game's own component exists.
class FollowPointer : public eng::Behaviour {
  public:
    void OnMouseDown() override {
        if (auto* sound = gameObject().get<eng::AudioSource>()) sound->Play();
        eng::Vec3 p = gameObject().position();
        eng::Vec2 w = eng::Engine::current().pointerWorld();
        // Remembers where the object was gripped, so its centre does not jump to the pointer: an
        // object at x 3 pressed at x 3.5 keeps -0.5, and a pointer moved to x 4 puts it at 3.5.
        offset_ = {p.x - w.x, p.y - w.y};
    }
    void OnMouseDrag() override {
        eng::Vec2 w = eng::Engine::current().pointerWorld();
        eng::Vec3 p = gameObject().position();
        gameObject().setPosition({w.x + offset_.x, w.y + offset_.y, p.z});
    }

  private:
    eng::Vec2 offset_{};
};

// Turns its object about y, like a card being turned over and back.
class TurnOver : public eng::Behaviour {
  public:
    float degreesPerSecond = 90.0f;
    void Update() override {
        eng::Vec3 e = gameObject().localEulerAngles();
        // Scaled by the frame's time, so the speed does not depend on the frame rate: 90 degrees a
        // second is a full turn in four. The remainder keeps the angle from growing without end.
        e.y = std::fmod(e.y + degreesPerSecond * eng::Time::deltaTime(), 360.0f);
        gameObject().setLocalEulerAngles(e);
    }
};

// Fills the bar over four seconds, again and again, and shows the percentage.
class FillBar : public eng::Behaviour {
  public:
    // Both pointers must be set before the first Update, which uses them unchecked; the builder
    // does so right after adding the component.
    eng::UIImage* fill = nullptr;
    eng::UIText* label = nullptr;
    void Update() override {
        // At 5 seconds the remainder is 1, so the bar stands at 0.25 and the label reads 25%. The
        // cast below cuts the fraction off: 0.999 shows as 99%.
        float f = static_cast<float>(std::fmod(eng::Time::time(), 4.0) / 4.0);
        fill->setFillAmount(f);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(f * 100.0f));
        label->text = buf;
    }
};

class TestSceneScript : public eng::Behaviour {
  public:
    void Start() override {
        eng::GameObject* star = eng::Find("spinner");
        // Linear, so the turn keeps one speed and does not slow down at each restart of the loop.
        eng::Tween::RotateBy(*star).z(1).time(4).ease(eng::Ease::linear).loop(eng::LoopType::loop);
        eng::GameObject* fader = eng::Find("fader");
        eng::Tween::Fade(*fader)
            .alpha(0.1f)
            .time(1.5f)
            .ease(eng::Ease::easeInOutSine)
            .loop(eng::LoopType::pingPong);
        eng::GameObject* mover = eng::Find("mover");
        eng::Tween::Move(*mover).x(5).time(2).ease(eng::Ease::easeInOutBounce).loop(eng::LoopType::pingPong);
        eng::GameObject* tray = eng::Find("tray");
        eng::Tween::Rotate(*tray)
            .z(-20)
            .time(1.2f)
            .ease(eng::Ease::easeInOutSine)
            .loop(eng::LoopType::pingPong);
        eng::Find("sparkles")->get<eng::ParticleSystem>()->Play();
    }
};
}  // namespace

void buildTestScene(eng::Engine& engine) {
    eng::World& w = engine.world();
    addSpriteObject(w, {.name = "background"}, {.image = "bg_menu", .size = {15, 10}, .order = -10});

    // A fade, a spin, a bouncing move and a draggable.
    auto& spinner = addSpriteObject(w, {.name = "spinner", .at = {-5, 2.5f, 0}},
                                    {.image = "decoration_star", .size = {2, 2}, .order = 1});
    addSpriteObject(w, {.name = "fader", .at = {0, 2.5f, 0}},
                    {.image = "thread#3", .size = {1.5f, 1.5f}, .order = 1});
    addSpriteObject(w, {.name = "mover", .at = {-5, -2.5f, 0}},
                    {.image = "button#2", .size = {1.2f, 1.2f}, .order = 1});
    auto& drag = addSpriteObject(w, {.name = "draggable", .at = {3, 0, 0}},
                                 {.image = "iron#5", .size = {2, 2}, .order = 2});
    // As large as the picture, so the iron can be picked up anywhere on it.
    addCollider(drag, {.size = {2, 2}});
    drag.add<FollowPointer>();
    drag.add<eng::AudioSource>("click");

    // Sparkles rising from the star (particles in world space).
    auto& sparkles = addObject(w, {.name = "sparkles", .parent = &spinner});
    eng::ParticleDef sparkle;
    sparkle.sprite = {"sparkle", {0.5f, 0.5f}};
    sparkle.rate = 8;
    sparkle.lifetime = 1.4f;
    sparkle.speed = 1.2f;
    sparkle.spread = 120;
    // White with zero alpha: a sparkle fades out over its life instead of vanishing at full
    // strength.
    sparkle.endColor = {1, 1, 1, 0};
    sparkle.sortingOrder = 3;
    sparkles.add<eng::ParticleSystem>(sparkle);

    // A tray rocking with its spools on it (children follow the parent's turn), one mirrored by scale.
    auto& tray = addSpriteObject(w, {.name = "tray", .at = {5.2f, 3.2f, 0}},
                                 {.image = "panel#2", .size = {3.2f, 1.6f}, .order = 0});
    // The spools stand at x -0.9, 0 and 0.9 in the tray's frame with pictures thread#6 to
    // thread#8; the last has x scale -1, which mirrors it.
    for (int i = 0; i < 3; ++i)
        addSpriteObject(w,
                        {.name = "spool" + std::to_string(i + 1),
                         .parent = &tray,
                         .at = {-0.9f + 0.9f * static_cast<float>(i), 0, 0},
                         .scale = {i == 2 ? -1.0f : 1.0f, 1, 1}},
                        {.image = "thread#" + std::to_string(6 + i), .size = {0.8f, 0.8f}, .order = 1});

    // A card turning about y (drawn as a horizontal squash).
    addSpriteObject(w, {.name = "card", .at = {0, -2.6f, 0}},
                    {.image = "price_tag", .size = {1.6f, 1.6f}, .order = 1})
        .add<TurnOver>();

    // The UI layer: a filling bar with its percentage, and a title.
    auto& barBack = addObject(w, {.name = "barBack", .at = {0, -4.3f, 0}});
    addImage(barBack, {.image = "loading_bar_back", .size = {6, 0.6f}, .order = 0});
    // Same size and centre as the back, one order higher, so the fill covers it exactly when full.
    auto& fill = addImage(addObject(w, {.name = "barFill", .parent = &barBack}),
                          {.image = "loading_bar_fill", .size = {6, 0.6f}, .order = 1, .filled = true});
    // Starts 0.6 units past the bar's right end at x 3; aligned left, so the text grows away from
    // the bar as digits are added.
    auto& label = addText(addObject(w, {.name = "percent", .parent = &barBack, .at = {3.6f, 0, 0}}),
                          {.text = "0%", .height = 0.45f, .align = eng::UIText::Align::Left});
    auto& bar = barBack.add<FillBar>();
    bar.fill = &fill;
    bar.label = &label;
    addText(addObject(w, {.name = "title", .at = {0, 4.4f, 0}}), {.text = "Drag the iron", .height = 0.5f});

    w.create("script").add<TestSceneScript>();
}

}  // namespace scenes

namespace scenes {

// Matches the lookups in TestSceneScript's Start, which uses their results unchecked. A lookup
// added there needs its line here: validateScene stops before stepping the scene when this reports
// a problem.
void checkTestScene(SceneChecker& c) {
    for (const char* name : {"spinner", "fader", "mover", "tray"}) c.object(name);
    c.component<eng::ParticleSystem>("sparkles");
}

}  // namespace scenes
