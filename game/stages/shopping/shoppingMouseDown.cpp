#include "game/stages/shopping/shoppingMouseDown.hpp"

#include "engine/core/engine.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/tween/tween.hpp"

namespace {

void scrollAisleTo(float x) {
    if (eng::GameObject* bgs = eng::Find("Bgs"))
        eng::Tween::Move(*bgs).x(x).ease(eng::Ease::linear).speed(shoppingMouseDown::kScrollSpeed);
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
    if (name == "back") scrollAisleTo(kAisleStart);
    if (name == "next") scrollAisleTo(kAisleEnd);
    setWalking(true);
}

void shoppingMouseDown::OnMouseUp() {
    setWalking(false);
    if (eng::GameObject* bgs = eng::Find("Bgs")) eng::Tween::StopAll(*bgs);
}
