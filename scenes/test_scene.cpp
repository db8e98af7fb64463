#include "scenes/test_scene.hpp"

#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"

namespace scenes {

namespace {
// Follows the pointer while held; enough to see dragging work before the game's own component exists.
class FollowPointer : public eng::Behaviour {
public:
    void OnMouseDown() override {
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

class TestSceneScript : public eng::Behaviour {
public:
    void Start() override {
        eng::GameObject* star = eng::Find("spinner");
        eng::Tween::RotateBy(*star).z(1).time(4).ease(eng::Ease::linear).loop(eng::LoopType::loop);
        eng::GameObject* fader = eng::Find("fader");
        eng::Tween::Fade(*fader).alpha(0.1f).time(1.5f).ease(eng::Ease::easeInOutSine).loop(eng::LoopType::pingPong);
        eng::GameObject* mover = eng::Find("mover");
        eng::Tween::Move(*mover).x(5).time(2).ease(eng::Ease::easeInOutBounce).loop(eng::LoopType::pingPong);
    }
};
}  // namespace

void buildTestScene(eng::Engine& engine) {
    eng::World& w = engine.world();
    auto& bg = w.create("background");
    bg.add<eng::SpriteRenderer>(eng::Sprite{"bg_menu", {15, 10}}, -10);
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
    w.create("script").add<TestSceneScript>();
}

}  // namespace scenes
