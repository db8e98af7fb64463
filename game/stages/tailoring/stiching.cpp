#include "game/stages/tailoring/stiching.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Order.hpp"
#include "game/stages/tailoring/stichingTrigger.hpp"

namespace {

// How long the dress stands still (held) before the hint shows the way on; let go, it shows at once.
constexpr double kHintPatience = 1.0;
constexpr double kHintMoveSeconds = 1.2;

bool unsewn(const eng::GameObject* dot) {
    const auto* c = dot ? dot->get<eng::BoxCollider>() : nullptr;
    return c && c->enabled() && dot->activeInHierarchy();
}

}  // namespace

void stiching::Start() {
    GameManager& gm = GameManager::Instance();
    eng::Engine::current().camera().aspect = 1.5f;
    design.assign(order::Dress_Color.slots(), nullptr);
    eng::GameObject* dress = Dresses.at(static_cast<std::size_t>(gm.Dress));
    dress->SetActive(true);
    // Only the dots of the dress just activated are found: the others sit under inactive dresses.
    FindAllObjectsOFDots();
    SetDesignToArray(dress);
    design.at(static_cast<std::size_t>(gm.Dress_Color))->SetActive(true);
    gm.dotCounter = 0;
    eng::SetSprite("machineThread", machineThread.at(static_cast<std::size_t>(gm.thread_color)));
    eng::SetSprite("thread_dori", Thread_dori.at(static_cast<std::size_t>(gm.thread_color)));
    eng::SetSprite("needle", Needle.at(static_cast<std::size_t>(gm.needle)));
    dress_ = dress->id();
    if (eng::GameObject* hint = eng::Engine::current().world().findIncludingInactive("hand"))
        hint_ = hint->id();
    VelqorAds::RequestBanner(VelqorAds::BannerPosition::BottomLeft);
}

// What Start shows: the ordered dress in its cloth, the machine threaded in the ordered colour.
void stiching::SayAhead(eng::ShownAhead& ahead) const {
    const GameManager& gm = GameManager::Instance();
    const eng::GameObject* dress = eng::Entry(Dresses, gm.Dress);
    ahead.object(dress);
    ahead.object(order::patternOf(dress, gm.Dress_Color));
    order::sayDots(ahead, dress, eng::Entry(thread_dot_Sprite, gm.thread_color));
    eng::SaySprite(ahead, "machineThread", machineThread, gm.thread_color);
    eng::SaySprite(ahead, "thread_dori", Thread_dori, gm.thread_color);
    eng::SaySprite(ahead, "needle", Needle, gm.needle);
}

void stiching::Update() {
    eng::Engine& engine = eng::Engine::current();
    const eng::GameObject* dress = engine.world().resolve(dress_);
    bool left = false;
    for (eng::ObjectId id : dots_) left = left || unsewn(engine.world().resolve(id));
    if (!dress || !left) {
        hideHint();
        return;
    }
    const eng::GameObject* pressed = engine.pressedObject();
    const bool held = pressed && pressed->id() == dress_;
    const bool moved = eng::distanceSquaredXY(dress->position(), lastDress_) > 0.02f * 0.02f;
    lastDress_ = dress->position();
    if (moved) {
        // Moved by the finger: the child is sewing. Moved by itself (back to its place when let go): the
        // hint starts again from where the dress now lies.
        still_ = 0.0;
        hideHint();
        if (held) return;
    }
    still_ += eng::Time::deltaTime();
    if (!hintShown_ && (!held || still_ >= kHintPatience)) showHint();
}

// The hand goes from the unsewn stitch nearest to the needle to the needle, over and over; its fingertip
// is at the bottom centre of its picture.
void stiching::showHint() {
    eng::World& world = eng::Engine::current().world();
    eng::GameObject* hint = world.resolve(hint_);
    const stichingTrigger* point = eng::FindObjectOfType<stichingTrigger>();
    if (!hint || !point) return;
    const eng::Vec3 needle = point->gameObject().position();
    const eng::GameObject* nearest = nullptr;
    for (eng::ObjectId id : dots_) {
        const eng::GameObject* d = world.resolve(id);
        if (unsewn(d) && (!nearest || eng::distanceSquaredXY(d->position(), needle) <
                                          eng::distanceSquaredXY(nearest->position(), needle)))
            nearest = d;
    }
    if (!nearest) return;
    const auto* picture = hint->get<eng::SpriteRenderer>();
    const eng::Vec3 lift{0.0f, picture ? picture->sprite.size.y * hint->lossyScale().y * 0.5f : 0.0f, 0.0f};
    eng::Tween::StopAll(*hint);
    hint->SetActive(true);
    hint->setPosition(nearest->position() + lift);
    eng::Tween::Move(*hint)
        .to(needle + lift)
        .time(kHintMoveSeconds)
        .ease(eng::Ease::easeInOutSine)
        .loop(eng::LoopType::loop);
    hintShown_ = true;
}

void stiching::hideHint() {
    if (!hintShown_) return;
    if (eng::GameObject* hint = eng::Engine::current().world().resolve(hint_)) {
        eng::Tween::StopAll(*hint);
        hint->SetActive(false);
    }
    hintShown_ = false;
}

void stiching::FindAllObjectsOFDots() {
    const eng::Sprite& stitch =
        thread_dot_Sprite.at(static_cast<std::size_t>(GameManager::Instance().thread_color));
    dots_.clear();
    for (eng::GameObject* dot : eng::Engine::current().world().findAllWithTag("dots")) {
        dots_.push_back(dot->id());
        if (auto* r = dot->get<eng::SpriteRenderer>()) {
            r->sprite = stitch;
            // The seam still to sew shows faintly; the stitch shows in full once sewn.
            r->color.a = kSeamToSewAlpha;
            r->setEnabled(true);
        }
    }
}

void stiching::SetDesignToArray(eng::GameObject* des) {
    for (int k : order::kDressPatterns) design.at(static_cast<std::size_t>(k)) = des->child(k - 1);
}
