#include "game/stages/tailoring/stiching.hpp"

#include "engine/core/engine.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/GameManager.hpp"

namespace {

void setSprite(const char* name, const eng::Sprite& sprite) {
    if (eng::GameObject* o = eng::Find(name))
        if (auto* r = o->get<eng::SpriteRenderer>()) r->sprite = sprite;
}

}  // namespace

void stiching::Start() {
    GameManager& gm = GameManager::Instance();
    eng::Engine::current().camera().aspect = 1.5f;
    design.assign(13, nullptr);
    eng::GameObject* dress = Dresses.at(static_cast<std::size_t>(gm.Dress));
    dress->SetActive(true);
    // Only the dots of the dress just activated are found: the others sit under inactive dresses.
    FindAllObjectsOFDots();
    SetDesignToArray(dress);
    design.at(static_cast<std::size_t>(gm.Dress_Color))->SetActive(true);
    gm.dotCounter = 0;
    setSprite("machineThread", machineThread.at(static_cast<std::size_t>(gm.thread_color)));
    setSprite("thread_dori", Thread_dori.at(static_cast<std::size_t>(gm.thread_color)));
    setSprite("needle", Needle.at(static_cast<std::size_t>(gm.needle)));
    VelqorAds::RequestBanner(VelqorAds::BannerPosition::BottomLeft);
}

void stiching::FindAllObjectsOFDots() {
    const eng::Sprite& stitch =
        thread_dot_Sprite.at(static_cast<std::size_t>(GameManager::Instance().thread_color));
    for (eng::GameObject* dot : eng::Engine::current().world().findAllWithTag("dots"))
        if (auto* r = dot->get<eng::SpriteRenderer>()) r->sprite = stitch;
}

void stiching::SetDesignToArray(eng::GameObject* des) {
    for (std::size_t k = 1; k <= 12; ++k) design.at(k) = des->child(k - 1);
}
