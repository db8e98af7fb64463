#include "game/stages/tailoring/lastScene.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/GameManager.hpp"
#include "game/input/Drag.hpp"

namespace {

eng::GameObject* customer() {
    return eng::Find("character (" + std::to_string(GameManager::Instance().character) + ")");
}

}  // namespace

void lastScene::OnEnable() {
    if (eng::GameObject* dress = eng::Find("5")) {
        if (auto* r = dress->get<eng::SpriteRenderer>()) r->sortingOrder = 6;
        // The pose is set at once as well as by the three short tweens, so that the very first frame
        // drawn already shows the dress in place (a tween starts moving one frame after it is made).
        eng::Vec3 e = dress->eulerAngles();
        dress->setEulerAngles({e.x, e.y, 90.0f});
        eng::Vec3 p = dress->localPosition();
        dress->setLocalPosition({-0.82f, -1.85f, p.z});
        eng::Vec3 s = dress->localScale();
        dress->setLocalScale({0.5f, 0.5f, s.z});
        eng::Tween::Rotate(*dress).z(90).time(0.01f);
        eng::Tween::Move(*dress).local().x(-0.82f).y(-1.85f).time(0.01f);
        eng::Tween::Scale(*dress).x(0.5f).y(0.5f).time(0.01f);
        dress->add<Drag>();
    }
    if (eng::GameObject* figure = customer()) eng::ShowSprite(figure, true);
    VelqorAds::RequestBanner(VelqorAds::BannerPosition::TopRight);
}

void lastScene::Start() {
    eng::Engine::current().camera().aspect = 1.5f;
    // What the hand-over moves (the dress to the customer, the music and the kept objects home): room
    // for it now, so that those frames allocate nothing.
    if (eng::GameObject* figure = customer()) figure->reserveChildren(figure->children().size() + 1);
    if (eng::GameObject* home = eng::Find("Destroysound")) home->reserveChildren(home->children().size() + 2);
}

void lastScene::OnTriggerEnter(eng::GameObject& other) {
    StartCoroutine(handOver(other.id()));
}

eng::Routine lastScene::handOver(eng::ObjectId otherId) {
    using eng::Ease;
    eng::World& world = eng::Engine::current().world();
    eng::GameObject* figure = customer();
    if (eng::GameObject* other = world.resolve(otherId)) {
        eng::Destroy(other->get<Drag>());
        other->setParent(figure);
        // She has it: a cheer and sparkles.
        eng::PlaySound("cheersound");
        eng::PlayParticles("celebration");
    }
    co_await eng::Wait(2.0);
    // Looked up again after each wait: nothing is held across a suspension but handles.
    if ((figure = customer())) eng::Tween::Move(*figure).x(6.66f).speed(2).ease(Ease::linear);
    co_await eng::Wait(1.0);
    if (eng::GameObject* next = eng::Find("nextButton"))
        eng::Tween::Move(*next).y(-2.3f).speed(2).ease(Ease::easeOutBack);
    eng::GameObject* home = eng::Find("Destroysound");
    if (eng::GameObject* music = eng::Find("bgsound")) music->setParent(home);
    if (eng::GameObject* keep = eng::Find("NotToDestroy")) keep->setParent(home);
    handedBack_ = true;
}

void lastScene::OnDestroy() {
    // Leaving before the hand-over (the back key) would keep the dress alive for ever, drawn over every
    // later scene and found by the next buttons stage before its own; it ends with this scene instead.
    if (handedBack_) return;
    if (eng::GameObject* keep = eng::Find("NotToDestroy"); keep && keep->kept()) eng::Destroy(keep);
}
