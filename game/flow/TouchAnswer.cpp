/*
 * Answers each press with a sound but runs one size pop at a time, with popping_ shared between
 * the press, the routine and OnDisable.
 */
#include "game/flow/TouchAnswer.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/media/audio.hpp"
#include "engine/tween/tween.hpp"

void TouchAnswer::OnMouseDown() {
    ++answers_;
    eng::PlaySound(sound);
    if (popping_) return;
    // Read only while no pop runs: taken mid-pop, the enlarged size would become the resting size
    // and quick taps would make the object grow.
    rest_ = gameObject().localScale();
    popping_ = true;
    StartCoroutine(pop());
}

// A pop cut short (the object put away) leaves it at its size.
void TouchAnswer::OnDisable() {
    if (!popping_) return;
    gameObject().setLocalScale(rest_);
    popping_ = false;
}

eng::Routine TouchAnswer::pop() {
    eng::Tween::Scale(gameObject()).x(rest_.x * kPop).y(rest_.y * kPop).time(static_cast<float>(kPopLeg));
    co_await eng::Wait(kPopLeg);
    eng::Tween::Scale(gameObject()).x(rest_.x).y(rest_.y).time(static_cast<float>(kPopLeg));
    co_await eng::Wait(kPopLeg);
    gameObject().setLocalScale(rest_);
    popping_ = false;
}
