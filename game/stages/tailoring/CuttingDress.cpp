#include "game/stages/tailoring/CuttingDress.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/GameManager.hpp"

namespace {

template <class T>
const T* entry(const std::vector<T>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

eng::GameObject* object(const std::vector<eng::GameObject*>& list, int index) {
    const auto* e = entry(list, index);
    return e ? *e : nullptr;
}

}  // namespace

void CuttingDress::Start() {
    eng::Engine::current().camera().aspect = 1.5f;
    GameManager& gm = GameManager::Instance();
    design.assign(13, nullptr);
    eng::GameObject* dress = object(Dresses, gm.Dress);
    if (dress) dress->SetActive(true);
    FindAllObjectsOFDots();
    SetDesignToArray(dress);
    if (auto* pattern = object(design, gm.Dress_Color)) pattern->SetActive(true);
    if (eng::GameObject* chalk = eng::Find("Chalk"))
        if (auto* r = chalk->get<eng::SpriteRenderer>())
            if (const auto* s = entry(chalks, gm.chalk)) r->sprite = *s;
    gm.dotCounter = 0;
    if (auto* scissors = object(Sissor, gm.sissor)) {
        scissors->SetActive(true);
        scissors->setParent(eng::Find("Dress " + std::to_string(gm.Dress) + " Animation"));
    }
    VelqorAds::RequestBanner(VelqorAds::BannerPosition::TopRight);
}

void CuttingDress::FindAllObjectsOFDots() {
    const auto* dot = entry(thread_dot_Sprite, GameManager::Instance().thread_color);
    if (!dot) return;
    for (eng::GameObject* o : eng::Engine::current().world().findAllWithTag("dots"))
        if (auto* r = o->get<eng::SpriteRenderer>()) r->sprite = *dot;
}

void CuttingDress::SetDesignToArray(eng::GameObject* des) {
    if (design.size() < 13) design.resize(13, nullptr);
    if (!des) return;
    for (std::size_t k = 1; k <= 12; ++k) design[k] = des->child(k - 1);
}
