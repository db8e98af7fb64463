#include "game/stages/tailoring/PressingScene.hpp"

#include "engine/core/engine.hpp"
#include "engine/tween/tween.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/GameManager.hpp"
#include "game/input/Drag.hpp"

namespace {

template <class T>
const T* entry(const std::vector<T>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

void setSprite(const char* name, const eng::Sprite* sprite) {
    if (!sprite) return;
    if (eng::GameObject* o = eng::Find(name))
        if (auto* r = o->get<eng::SpriteRenderer>()) r->sprite = *sprite;
}

}  // namespace

void PressingScene::Awake() {
    // Invisible until sprayed, but their colliders stay.
    for (const char* spot : {"water_dots 1", "water_dots 2", "water_dots 3"})
        if (eng::GameObject* o = eng::Find(spot)) eng::Tween::Fade(*o).alpha(0).time(0.01f);
}

void PressingScene::Start() {
    GameManager& gm = GameManager::Instance();
    gm.waterDot = 0;
    eng::Engine::current().camera().aspect = 1.5f;
    setSprite("Main_iron", entry(ironSprite, gm.iron));
    setSprite("Main_cloth", entry(clothesSprite, gm.Dress_Color));
    const auto* chosen = entry(shower, gm.shower);
    eng::GameObject* bottle = chosen ? *chosen : nullptr;
    if (bottle) {
        bottle->SetActive(true);
        bottle->add<Drag>();
        eng::Tween::Scale(*bottle)
            .x(1.1f)
            .y(1.1f)
            .speed(1)
            .ease(eng::Ease::linear)
            .loop(eng::LoopType::pingPong);
        if (showrParticle) showrParticle->gameObject().setParent(bottle);
    }
    VelqorAds::RequestBanner(VelqorAds::BannerPosition::TopLeft);
}
