#include "game/stages/tailoring/CuttingDress.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Order.hpp"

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

// How long the chalk stands still before the hint shows the way on.
constexpr double kHintPatience = 1.0;

float distance2(eng::Vec3 a, eng::Vec3 b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

bool unmarked(const eng::GameObject* dot) {
    const auto* c = dot ? dot->get<eng::BoxCollider>() : nullptr;
    return c && c->enabled();
}

}  // namespace

void CuttingDress::Start() {
    eng::Engine::current().camera().aspect = 1.5f;
    GameManager& gm = GameManager::Instance();
    design.assign(order::Dress_Color.slots(), nullptr);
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
    eng::World& world = eng::Engine::current().world();
    if (eng::GameObject* hint = eng::Find("Points")) {
        hint_ = hint->id();
        // The hint starts at the first dot of the outline; it keeps that offset from every dot it shows.
        if (!dots_.empty())
            if (const eng::GameObject* first = world.resolve(dots_.front()))
                hintOffset_ = hint->position() - first->position();
    }
    if (eng::GameObject* chalk = eng::Find("Chalk")) chalk_ = chalk->id();
    if (eng::GameObject* tip = eng::Find("chalk_collider")) tip_ = tip->id();
    VelqorAds::RequestBanner(VelqorAds::BannerPosition::TopRight);
}

void CuttingDress::Update() {
    eng::Engine& engine = eng::Engine::current();
    eng::GameObject* hint = engine.world().resolve(hint_);
    const eng::GameObject* tip = engine.world().resolve(tip_);
    if (!hint || !hint->activeInHierarchy() || !tip) return;
    const eng::GameObject* pressed = engine.pressedObject();
    const bool held = pressed && pressed->id() == chalk_;
    if (held && (!taken_ || distance2(tip->position(), lastTip_) > 0.05f * 0.05f)) {
        taken_ = true;
        hinted_ = false;
        still_ = 0.0;
        lastTip_ = tip->position();
        return;
    }
    if (!taken_ || hinted_) return;
    still_ += eng::Time::deltaTime();
    if (still_ >= kHintPatience) pointAtNearestUnmarkedDot();
}

void CuttingDress::pointAtNearestUnmarkedDot() {
    eng::World& world = eng::Engine::current().world();
    eng::GameObject* hint = world.resolve(hint_);
    const eng::GameObject* nearest = nullptr;
    for (eng::ObjectId id : dots_) {
        const eng::GameObject* d = world.resolve(id);
        if (!unmarked(d)) continue;
        if (!nearest || distance2(d->position(), lastTip_) < distance2(nearest->position(), lastTip_))
            nearest = d;
    }
    if (!hint || !nearest) return;
    hint->setPosition(nearest->position() + hintOffset_);
    hinted_ = true;
}

void CuttingDress::FindAllObjectsOFDots() {
    const auto* dot = entry(thread_dot_Sprite, GameManager::Instance().thread_color);
    if (!dot) return;
    dots_.clear();
    for (eng::GameObject* o : eng::Engine::current().world().findAllWithTag("dots")) {
        dots_.push_back(o->id());
        if (auto* r = o->get<eng::SpriteRenderer>()) r->sprite = *dot;
    }
}

void CuttingDress::SetDesignToArray(eng::GameObject* des) {
    if (design.size() < order::Dress_Color.slots()) design.resize(order::Dress_Color.slots(), nullptr);
    if (!des) return;
    for (int k : order::kDressPatterns) design[static_cast<std::size_t>(k)] = des->child(k - 1);
}
