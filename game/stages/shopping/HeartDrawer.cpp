/*
 * One coroutine drives each answer as a move and a scale out, a pause and the way back, all
 * measured from the resting place recorded in Awake. Whether an answer runs through or the object
 * is disabled, toRest sets the exact resting values and clears `open_`.
 */
#include "game/stages/shopping/HeartDrawer.hpp"

#include "engine/core/engine.hpp"
#include "engine/tween/tween.hpp"

void HeartDrawer::Awake() {
    rest_ = gameObject().localPosition();
    restScale_ = gameObject().localScale();
}

void HeartDrawer::OnMouseDown() {
    ++answers_;
    if (sound) sound->Play();
    if (sparkles) sparkles->Play();
    // The earlier coroutine has to end first, or its remaining steps would pull the drawer back
    // during the new answer.
    if (open_) StopCoroutine(running_);
    eng::Tween::StopAll(gameObject());
    open_ = true;
    running_ = StartCoroutine(slideOutAndBack());
}

// Put away half open (the scene left mid-answer), the drawer is back at rest.
void HeartDrawer::OnDisable() {
    if (open_) toRest();
}

eng::Routine HeartDrawer::slideOutAndBack() {
    const auto out = static_cast<float>(kOutSeconds);
    // Aims from `rest_`, not the current place, so repeated taps do not add up.
    eng::Tween::Move(gameObject()).local().y(rest_.y - kPullOut).time(out).ease(eng::Ease::easeOutBack);
    eng::Tween::Scale(gameObject())
        .x(restScale_.x * kGrow)
        .y(restScale_.y * kGrow)
        .time(out)
        .ease(eng::Ease::easeOutBack);
    co_await eng::Wait(kOutSeconds + kHoldSeconds);
    const auto back = static_cast<float>(kBackSeconds);
    eng::Tween::Move(gameObject()).local().y(rest_.y).time(back).ease(eng::Ease::easeInOutQuad);
    eng::Tween::Scale(gameObject()).x(restScale_.x).y(restScale_.y).time(back).ease(eng::Ease::easeInOutQuad);
    co_await eng::Wait(kBackSeconds);
    toRest();
}

void HeartDrawer::toRest() {
    eng::Tween::StopAll(gameObject());
    gameObject().setLocalPosition(rest_);
    gameObject().setLocalScale(restScale_);
    open_ = false;
}
