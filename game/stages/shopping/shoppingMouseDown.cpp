#include "game/stages/shopping/shoppingMouseDown.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/tween/tween.hpp"

namespace {

void scrollAisleTo(float x) {
    if (eng::GameObject* bgs = eng::Find("Bgs")) {
        eng::Tween::StopAll(*bgs);  // a tap's glide under way gives way to the new press
        eng::Tween::Move(*bgs).x(x).ease(eng::Ease::linear).speed(shoppingMouseDown::kScrollSpeed);
    }
    eng::PlaySound("ButtonClickOff");
}

// The customer walks (its animator runs) while the aisle scrolls.
constexpr const char* kCustomer = "character";

}  // namespace

void shoppingMouseDown::OnMouseDown() {
    const std::string& name = gameObject().name;
    pressedAt_ = eng::Time::time();
    if (eng::GameObject* bgs = eng::Find("Bgs"))
        pressedFrom_ = gliding_ && eng::Tween::IsTweening(*bgs) ? glideTo_ : bgs->position().x;
    gliding_ = false;
    if (name == "back") scrollAisleTo(kAisleStart);
    if (name == "next") scrollAisleTo(kAisleEnd);
    eng::EnableAnimator(kCustomer, true);
}

void shoppingMouseDown::OnMouseUp() {
    eng::GameObject* bgs = eng::Find("Bgs");
    if (!bgs) return eng::EnableAnimator(kCustomer, false);
    eng::Tween::StopAll(*bgs);
    if (eng::Time::time() - pressedAt_ >= kQuickTap) return eng::EnableAnimator(kCustomer, false);
    const float direction = gameObject().name == "next" ? -1.0f : 1.0f;
    const float to = std::clamp(pressedFrom_ + direction * kTapStep, kAisleEnd, kAisleStart);
    if (std::abs(to - bgs->position().x) < 1e-3f) return eng::EnableAnimator(kCustomer, false);
    glideTo_ = to;
    gliding_ = true;
    eng::Tween::Move(*bgs).x(to).ease(eng::Ease::easeOutSine).speed(kScrollSpeed).onComplete([] {
        eng::EnableAnimator(kCustomer, false);
    });
}

void shoppingMouseDown::Update() {
    if (!gliding_) return;
    eng::GameObject* bgs = eng::Find("Bgs");
    if (!bgs || !eng::Tween::IsTweening(*bgs)) {
        gliding_ = false;
        return;
    }
    // Something else is pressed (an item picked up, the other arrow): the glide gives way.
    const eng::GameObject* pressed = eng::Engine::current().pressedObject();
    if (!pressed || pressed == &gameObject()) return;
    gliding_ = false;
    if (pressed->get<shoppingMouseDown>()) return;  // the other arrow has started its own scroll
    eng::Tween::StopAll(*bgs);
    eng::EnableAnimator(kCustomer, false);
}
