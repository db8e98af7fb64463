#include "game/stages/shopping/shopingTrigger.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/GameManager.hpp"
#include "game/input/Drag.hpp"

// The items dropped in go under "cart": room for a full cart now, so that a drop allocates nothing.
void shopingTrigger::Start() {
    constexpr std::size_t kFullCart = 16;
    if (eng::GameObject* cart = eng::Find("cart")) cart->reserveChildren(cart->children().size() + kFullCart);
}

void shopingTrigger::OnTriggerEnter(eng::GameObject& item) {
    if (item.tag != "things") return;

    // Out of the hand: without its Drag the release no longer puts it back on the shelf.
    eng::Destroy(item.get<Drag>());
    eng::EnableCollider(item, false);
    item.setParent(eng::Find("cart"));
    eng::Tween::StopAll(item);
    eng::EnableCollider("objectCollider", false);
    if (auto* s = item.get<eng::SpriteRenderer>()) s->sortingOrder = 9;
    MoveDownObjects(item);
    RemoveItemFromGrid(item.name);
    GameManager::Instance().ThingsCounter += 1;
    eng::PlayParticles("collide_particle");
    eng::PlaySound("cart_sound");
}

void shopingTrigger::MoveDownObjects(eng::GameObject& go) {
    // The item's world x is taken as its x in the basket; the scene keeps "cart" at world x 0, so the
    // item drops straight down where it was let in.
    eng::Tween::Move(go).local().x(go.position().x).y(0.5f).ease(eng::Ease::linear).speed(2.0f);
}

void shopingTrigger::RemoveItemFromGrid(const std::string& name) {
    auto has = [&name](const char* word) { return name.find(word) != std::string::npos; };
    if (has("thread")) eng::ShowSprite("thread_grid", false);
    if (has("button")) eng::ShowSprite("buttons_grid", false);
    if (has("needle")) eng::ShowSprite("needleBox_grid", false);
    if (has("chalk")) eng::ShowSprite("chalk_grid", false);
    if (has("towel")) eng::ShowSprite(eng::FindWithTag("dress"), false);
    if (has("iron")) eng::ShowSprite("iron_grid", false);
    if (has("shower")) eng::ShowSprite("shower_grid", false);
    if (has("sissor")) eng::ShowSprite("sissor_grid", false);
    if (has("inchitap")) eng::ShowSprite("inchitap_grid", false);
}
