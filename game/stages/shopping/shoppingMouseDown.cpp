#include "game/stages/shopping/shoppingMouseDown.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/tween/tween.hpp"

namespace {

void scrollAisleTo(float x) {
    if (eng::GameObject* bgs = eng::Find("Bgs")) {
        eng::Tween::StopAll(*bgs);  // a tap's glide under way gives way to the new press
        eng::Tween::Move(*bgs).x(x).ease(eng::Ease::linear).speed(shoppingMouseDown::kScrollSpeed);
    }
    if (eng::GameObject* click = eng::Find("ButtonClickOff"))
        if (auto* s = click->get<eng::AudioSource>()) s->Play();
}

void setWalking(bool on) {
    if (eng::GameObject* customer = eng::Find("character"))
        if (auto* a = customer->get<eng::Animator>()) a->setEnabled(on);
}

}  // namespace

void shoppingMouseDown::OnMouseDown() {
    const std::string& name = gameObject().name;
    pressedAt_ = eng::Engine::current().time();
    if (eng::GameObject* bgs = eng::Find("Bgs")) {
        const bool gliding =
            eng::Tween::IsTweening(*bgs) && std::abs(glideTo_ - bgs->position().x) < kTapStep;
        pressedFrom_ = gliding ? glideTo_ : bgs->position().x;
    }
    if (name == "back") scrollAisleTo(kAisleStart);
    if (name == "next") scrollAisleTo(kAisleEnd);
    setWalking(true);
}

void shoppingMouseDown::OnMouseUp() {
    eng::GameObject* bgs = eng::Find("Bgs");
    if (!bgs) return setWalking(false);
    eng::Tween::StopAll(*bgs);
    if (eng::Engine::current().time() - pressedAt_ >= kQuickTap) return setWalking(false);
    const float direction = gameObject().name == "next" ? -1.0f : 1.0f;
    const float to = std::clamp(pressedFrom_ + direction * kTapStep, kAisleEnd, kAisleStart);
    if (std::abs(to - bgs->position().x) < 1e-3f) return setWalking(false);
    glideTo_ = to;
    eng::Tween::Move(*bgs).x(to).ease(eng::Ease::easeOutSine).speed(kScrollSpeed).onComplete([] {
        setWalking(false);
    });
}
