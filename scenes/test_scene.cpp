#include "scenes/test_scene.hpp"

#include <cmath>
#include <cstdio>

#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"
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
        e.y = std::fmod(e.y + degreesPerSecond * eng::Time::deltaTime(), 360.0f);
        gameObject().setLocalEulerAngles(e);
    }
};

// Fills the bar over four seconds, again and again, and shows the percentage.
class FillBar : public eng::Behaviour {
  public:
    eng::UIImage* fill = nullptr;
    eng::UIText* label = nullptr;
    void Update() override {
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
    auto& bg = w.create("background");
    bg.add<eng::SpriteRenderer>(eng::Sprite{"bg_menu", {15, 10}}, -10);

    // A fade, a spin, a bouncing move and a draggable.
    auto& spinner = w.create("spinner");
    spinner.setLocalPosition({-5, 2.5f, 0});
    spinner.add<eng::SpriteRenderer>(eng::Sprite{"decoration_star", {2, 2}}, 1);
    auto& fader = w.create("fader");
    fader.setLocalPosition({0, 2.5f, 0});
    fader.add<eng::SpriteRenderer>(eng::Sprite{"thread#3", {1.5f, 1.5f}}, 1);
    auto& mover = w.create("mover");
    mover.setLocalPosition({-5, -2.5f, 0});
    mover.add<eng::SpriteRenderer>(eng::Sprite{"button#2", {1.2f, 1.2f}}, 1);
    auto& drag = w.create("draggable");
    drag.setLocalPosition({3, 0, 0});
    drag.add<eng::SpriteRenderer>(eng::Sprite{"iron#5", {2, 2}}, 2);
    drag.add<eng::BoxCollider>(eng::Vec2{2, 2});
    drag.add<FollowPointer>();
    drag.add<eng::AudioSource>("click");

    // Sparkles rising from the star (particles in world space).
    auto& sparkles = w.create("sparkles", &spinner);
    eng::ParticleDef sparkle;
    sparkle.sprite = {"sparkle", {0.5f, 0.5f}};
    sparkle.rate = 8;
    sparkle.lifetime = 1.4f;
    sparkle.speed = 1.2f;
    sparkle.spread = 120;
    sparkle.endColor = {1, 1, 1, 0};
    sparkle.sortingOrder = 3;
    sparkles.add<eng::ParticleSystem>(sparkle);

    // A tray rocking with its spools on it (children follow the parent's turn), one mirrored by scale.
    auto& tray = w.create("tray");
    tray.setLocalPosition({5.2f, 3.2f, 0});
    tray.add<eng::SpriteRenderer>(eng::Sprite{"panel#2", {3.2f, 1.6f}}, 0);
    for (int i = 0; i < 3; ++i) {
        auto& spool = w.create("spool" + std::to_string(i + 1), &tray);
        spool.setLocalPosition({-0.9f + 0.9f * static_cast<float>(i), 0, 0});
        spool.add<eng::SpriteRenderer>(eng::Sprite{"thread#" + std::to_string(6 + i), {0.8f, 0.8f}}, 1);
        if (i == 2) spool.setLocalScale({-1, 1, 1});
    }

    // A card turning about y (drawn as a horizontal squash).
    auto& card = w.create("card");
    card.setLocalPosition({0, -2.6f, 0});
    card.add<eng::SpriteRenderer>(eng::Sprite{"price_tag", {1.6f, 1.6f}}, 1);
    card.add<TurnOver>();

    // The UI layer: a filling bar with its percentage, and a title.
    auto& barBack = w.create("barBack");
    barBack.setLocalPosition({0, -4.3f, 0});
    barBack.add<eng::UIImage>(eng::Sprite{"loading_bar_back", {6, 0.6f}}, 0);
    auto& barFill = w.create("barFill", &barBack);
    auto& fill = barFill.add<eng::UIImage>(eng::Sprite{"loading_bar_fill", {6, 0.6f}}, 1);
    fill.filled = true;
    auto& percent = w.create("percent", &barBack);
    percent.setLocalPosition({3.6f, 0, 0});
    auto& label = percent.add<eng::UIText>("0%", 0.45f);
    label.align = eng::UIText::Align::Left;
    auto& bar = barBack.add<FillBar>();
    bar.fill = &fill;
    bar.label = &label;
    auto& title = w.create("title");
    title.setLocalPosition({0, 4.4f, 0});
    title.add<eng::UIText>("Drag the iron", 0.5f);

    w.create("script").add<TestSceneScript>();
}

}  // namespace scenes

namespace scenes {

void checkTestScene(SceneChecker& c) {
    for (const char* name : {"spinner", "fader", "mover", "tray"}) c.object(name);
    c.component<eng::ParticleSystem>("sparkles");
}

}  // namespace scenes
