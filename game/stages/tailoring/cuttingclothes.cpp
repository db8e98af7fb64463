#include "game/stages/tailoring/cuttingclothes.hpp"

#include "engine/core/engine.hpp"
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

void setAnimator(eng::GameObject* obj, bool on) {
    if (obj)
        if (auto* a = obj->get<eng::Animator>()) a->setEnabled(on);
}

// The hint pulse: a hint or a waiting tool throbs between its size and 1.1 times it.
void hintPulse(eng::GameObject* obj) {
    if (obj)
        eng::Tween::Scale(*obj)
            .x(1.1f)
            .y(1.1f)
            .speed(1)
            .ease(eng::Ease::linear)
            .loop(eng::LoopType::pingPong);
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
    hintPulse(eng::Find("hand"));
    if (auto* picture = entry(sissors, gm.sissor)) {
        picture->SetActive(true);
        picture->setParent(eng::Find("SissorMain"));
    }
    VelqorAds::RequestBanner(VelqorAds::BannerPosition::TopRight);
}

void cuttingclothes::PlayRollclothAnimation(int number) {
    setAnimator(entry(ClothRolls, number), true);
    setAnimator(entry(Clothes, number), true);
    Invoke("StopAniamton", 2.2);
}

void cuttingclothes::StopAniamton() {
    const GameManager& gm = GameManager::Instance();
    if (auto* line = eng::Find("chalk-line"))
        if (auto* s = line->get<eng::SpriteRenderer>()) s->setEnabled(true);
    setAnimator(entry(ClothRolls, gm.Dress_Color), false);
    setAnimator(entry(Clothes, gm.Dress_Color), false);
    if (auto* hint = eng::Find("hand-inchitap")) {
        if (auto* s = hint->get<eng::SpriteRenderer>()) s->setEnabled(true);
        hintPulse(hint);
    }
    if (auto* tape = entry(Inchitap, gm.inchitap))
        if (auto* c = tape->get<eng::BoxCollider>()) c->setEnabled(true);
}
