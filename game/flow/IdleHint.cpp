/*
 * Shows a hand pointing at the next object to touch once the player has been idle for as long as
 * `patience`. Each frame Update asks `next` for the step, restarts the wait when the step changes,
 * and otherwise lets it grow until show runs. show and hide form a pair guarded by `shown_`: one
 * saves and zeroes the alpha of the quiet sprites, the other puts it back.
 */
#include "game/flow/IdleHint.hpp"

#include "engine/core/engine.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"

namespace {

// The hand's fingertip (the bottom centre of its picture) sits on the target: the hand stands half its
// height above the point.
eng::Vec3 fingertipLift(const eng::GameObject& hand) {
    // A picture 2 units high at scale 1.5 gives a lift of 2 * 1.5 * 0.5 = 1.5; a hand without a
    // picture gets none.
    const auto* picture = hand.get<eng::SpriteRenderer>();
    return {0.0f, picture ? picture->sprite.size.y * hand.lossyScale().y * 0.5f : 0.0f, 0.0f};
}

}  // namespace

bool IdleHint::usable(const eng::GameObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    // The collider decides first, so a button on the same object is not consulted.
    if (const auto* c = o->get<eng::BoxCollider>()) return c->enabled();
    if (const auto* b = o->get<eng::UIButton>()) return b->enabled() && b->interactable;
    return true;
}

void IdleHint::Start() {
    for (eng::GameObject* o : quiet)
        if (o) quieted_.push_back({o->id(), 1.0f});
    if (!hand) return;
    hand_ = hand->id();
    handScale_ = hand->localScale();
    hand->SetActive(false);
}

void IdleHint::acted() {
    idle_ = 0.0;
    hide();
}

eng::GameObject* IdleHint::pointingAt() const {
    return shown_ ? eng::Engine::current().world().resolve(touch_) : nullptr;
}

eng::GameObject* IdleHint::glidingTo() const {
    return shown_ ? eng::Engine::current().world().resolve(bringTo_) : nullptr;
}

void IdleHint::Update() {
    eng::Engine& engine = eng::Engine::current();
    const Step step = next ? next() : Step{};
    const eng::ObjectId touch = step.touch ? step.touch->id() : eng::ObjectId{};
    const eng::ObjectId to = step.bringTo ? step.bringTo->id() : eng::ObjectId{};
    // Progress: the step changed since the last frame.
    if (touch != touch_ || to != bringTo_) {
        acted();
        touch_ = touch;
        bringTo_ = to;
    }
    // A pressed object or an unusable target restarts the wait each frame. Past this test
    // `step.touch` is not null.
    if (engine.pressedObject() != nullptr || !usable(step.touch) || (step.bringTo && !usable(step.bringTo))) {
        acted();
        return;
    }
    idle_ += engine.deltaTime();
    if (shown_) {
        // A pulsing hand follows its target (a bottle put back, an item on a moving belt).
        if (!step.bringTo)
            if (eng::GameObject* h = engine.world().resolve(hand_))
                h->setPosition(step.touch->position() + fingertipLift(*h));
        return;
    }
    if (idle_ >= patience) show(step);
}

void IdleHint::show(const Step& step) {
    eng::GameObject* h = eng::Engine::current().world().resolve(hand_);
    if (!h) return;
    eng::Tween::StopAll(*h);
    h->setLocalScale(handScale_);
    h->SetActive(true);
    // Taken after the resting scale is restored, or a hand caught mid-pulse would give a wrong
    // height.
    const eng::Vec3 lift = fingertipLift(*h);
    h->setPosition(step.touch->position() + lift);
    if (step.bringTo) {
        eng::Tween::Move(*h)
            .to(step.bringTo->position() + lift)
            .time(kGlideSeconds)
            .ease(eng::Ease::easeInOutSine)
            .loop(eng::LoopType::loop);
    } else {
        eng::Tween::Scale(*h)
            .x(handScale_.x * kPulse)
            .y(handScale_.y * kPulse)
            .time(0.5)
            .ease(eng::Ease::easeInOutSine)
            .loop(eng::LoopType::pingPong);
    }
    eng::World& world = eng::Engine::current().world();
    for (Quieted& q : quieted_)
        if (eng::GameObject* o = world.resolve(q.object))
            if (auto* r = o->get<eng::SpriteRenderer>()) {
                // Read only while the hint is hidden, since Update does not call show again before
                // hide. A second run would save 0 and leave the sprites invisible.
                q.alpha = r->color.a;
                r->color.a = 0.0f;
            }
    shown_ = true;
}

void IdleHint::hide() {
    if (!shown_) return;
    if (eng::GameObject* h = eng::Engine::current().world().resolve(hand_)) {
        // The tween would go on changing the scale after it is restored, so it stops first.
        eng::Tween::StopAll(*h);
        h->setLocalScale(handScale_);
        h->SetActive(false);
    }
    eng::World& world = eng::Engine::current().world();
    for (const Quieted& q : quieted_)
        if (eng::GameObject* o = world.resolve(q.object))
            if (auto* r = o->get<eng::SpriteRenderer>()) r->color.a = q.alpha;
    shown_ = false;
}
