#include "game/stages/shopping/shopingTrigger.hpp"

#include "engine/core/engine.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/GameManager.hpp"
#include "game/input/Drag.hpp"

namespace {

void hideSprite(eng::GameObject* obj) {
    if (!obj) return;
    if (auto* s = obj->get<eng::SpriteRenderer>()) s->setEnabled(false);
}

}  // namespace

void shopingTrigger::OnTriggerEnter(eng::GameObject& item) {
    if (item.tag != "things") return;

    // Out of the hand: without its Drag the release no longer puts it back on the shelf.
    eng::Destroy(item.get<Drag>());
    if (auto* c = item.get<eng::BoxCollider>()) c->setEnabled(false);
    item.setParent(eng::Find("cart"));
    eng::Tween::StopAll(item);
    if (eng::GameObject* catcher = eng::Find("objectCollider"))
        if (auto* c = catcher->get<eng::BoxCollider>()) c->setEnabled(false);
    if (auto* s = item.get<eng::SpriteRenderer>()) s->sortingOrder = 9;
    MoveDownObjects(item);
    RemoveItemFromGrid(item.name);
    GameManager::Instance().ThingsCounter += 1;
    if (eng::GameObject* sparkle = eng::Find("collide_particle"))
        if (auto* p = sparkle->get<eng::ParticleSystem>()) p->Play();
    if (eng::GameObject* sound = eng::Find("cart_sound"))
        if (auto* s = sound->get<eng::AudioSource>()) s->Play();
}

void shopingTrigger::MoveDownObjects(eng::GameObject& go) {
    // The item's world x is taken as its x in the basket; the scene keeps "cart" at world x 0, so the
    // item drops straight down where it was let in.
    eng::Tween::Move(go).local().x(go.position().x).y(0.5f).ease(eng::Ease::linear).speed(2.0f);
}

void shopingTrigger::RemoveItemFromGrid(const std::string& name) {
    auto has = [&name](const char* word) { return name.find(word) != std::string::npos; };
    if (has("thread")) hideSprite(eng::Find("thread_grid"));
    if (has("button")) hideSprite(eng::Find("buttons_grid"));
    if (has("needle")) hideSprite(eng::Find("needleBox_grid"));
    if (has("chalk")) hideSprite(eng::Find("chalk_grid"));
    if (has("towel")) hideSprite(eng::FindWithTag("dress"));
    if (has("iron")) hideSprite(eng::Find("iron_grid"));
    if (has("shower")) hideSprite(eng::Find("shower_grid"));
    if (has("sissor")) hideSprite(eng::Find("sissor_grid"));
    if (has("inchitap")) hideSprite(eng::Find("inchitap_grid"));
}
