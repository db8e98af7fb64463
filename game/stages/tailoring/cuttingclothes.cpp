#include "game/stages/tailoring/cuttingclothes.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/GameManager.hpp"

namespace {

eng::GameObject* entry(const std::vector<eng::GameObject*>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)];
}
}  // namespace

cuttingclothes::cuttingclothes() {
    bind("StopAniamton", [this] { StopAniamton(); });
}

void cuttingclothes::Start() {
    eng::Engine::current().camera().aspect = 1.5f;
    const GameManager& gm = GameManager::Instance();
    if (auto* roll = entry(ClothRolls, gm.Dress_Color)) roll->SetActive(true);
    if (auto* cloth = entry(Clothes, gm.Dress_Color)) cloth->SetActive(true);
    if (auto* tape = entry(Inchitap, gm.inchitap)) tape->SetActive(true);
    eng::HintPulse("hand");
    if (auto* picture = entry(sissors, gm.sissor)) {
        picture->SetActive(true);
        picture->setParent(eng::Find("SissorMain"));
    }
    VelqorAds::RequestBanner(VelqorAds::BannerPosition::TopRight);
}

void cuttingclothes::PlayRollclothAnimation(int number) {
    eng::EnableAnimator(entry(ClothRolls, number), true);
    eng::EnableAnimator(entry(Clothes, number), true);
    Invoke("StopAniamton", 2.2);
}

void cuttingclothes::StopAniamton() {
    const GameManager& gm = GameManager::Instance();
    eng::ShowSprite("chalk-line", true);
    eng::EnableAnimator(entry(ClothRolls, gm.Dress_Color), false);
    eng::EnableAnimator(entry(Clothes, gm.Dress_Color), false);
    if (auto* hint = eng::Find("hand-inchitap")) {
        eng::ShowSprite(hint, true);
        eng::HintPulse(hint);
    }
    if (auto* tape = entry(Inchitap, gm.inchitap)) eng::EnableCollider(tape, true);
}
