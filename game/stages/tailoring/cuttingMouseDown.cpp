#include "game/stages/tailoring/cuttingMouseDown.hpp"

#include "engine/core/engine.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/GameManager.hpp"
#include "game/input/Drag.hpp"
#include "game/stages/tailoring/cuttingclothes.hpp"

namespace {

void showSprite(eng::GameObject* obj, bool on) {
    if (obj)
        if (auto* s = obj->get<eng::SpriteRenderer>()) s->setEnabled(on);
}

void setCollider(eng::GameObject* obj, bool on) {
    if (obj)
        if (auto* c = obj->get<eng::BoxCollider>()) c->setEnabled(on);
}

void setAnimator(eng::GameObject* obj, bool on) {
    if (obj)
        if (auto* a = obj->get<eng::Animator>()) a->setEnabled(on);
}

void playSound(const char* name) {
    if (eng::GameObject* o = eng::Find(name))
        if (auto* s = o->get<eng::AudioSource>()) s->Play();
}

void stopSound(const char* name) {
    if (eng::GameObject* o = eng::Find(name))
        if (auto* s = o->get<eng::AudioSource>()) s->Stop();
}

void hintPulse(eng::GameObject* obj) {
    if (obj)
        eng::Tween::Scale(*obj)
            .x(1.1f)
            .y(1.1f)
            .speed(1)
            .ease(eng::Ease::linear)
            .loop(eng::LoopType::pingPong);
}

}  // namespace

void cuttingMouseDown::OnMouseDown() {
    eng::GameObject& self = gameObject();
    if (self.tag != "roll") return;
    if (auto* stage = eng::FindObjectOfType<cuttingclothes>())
        stage->PlayRollclothAnimation(GameManager::Instance().Dress_Color);
    playSound("btnclick");
    showSprite(eng::Find("hand"), false);
    setCollider(&self, false);  // the roll reacts once
    playSound("roll_sound");
}

void cuttingMouseDown::OnTriggerEnter(eng::GameObject& other) {
    eng::GameObject& self = gameObject();
    // The tape laid on its place: it stays there and measures.
    if (other.tag == "inchitap" && self.name == "hand (1)") {
        eng::Destroy(other.get<Drag>());
        setAnimator(&other, true);
        setAnimator(eng::Find("tap"), true);
        setCollider(&self, false);
        showSprite(&self, false);
        setCollider(&other, false);
        StartCoroutine(EnableSissorCollider());
    }
    // The scissors laid on the cutting line: they cut by themselves.
    if (other.name == "SissorMain" && self.name == "hand (2)") {
        eng::Tween::StopAll(other);
        eng::Destroy(other.get<Drag>());
        setCollider(&other, false);
        setAnimator(&other, true);
        setAnimator(other.child(0), true);
        showSprite(eng::Find("hand (2)"), false);
        setCollider(&self, false);
        StartCoroutine(MoveRoll(other.id()));
        playSound("scissor_cutting sound");
    }
    playSound("note");
}

eng::Routine cuttingMouseDown::EnableSissorCollider() {
    co_await eng::Wait(3.0);
    eng::GameObject* scissors = eng::Find("SissorMain");
    setCollider(scissors, true);
    eng::GameObject* target = eng::Find("hand (2)");
    showSprite(target, true);
    setCollider(target, true);
    hintPulse(target);
    hintPulse(scissors);
}

eng::Routine cuttingMouseDown::MoveRoll(eng::ObjectId scissors) {
    co_await eng::Wait(2.5);
    showSprite(eng::Find("chalk-line"), false);
    if (auto* rolls = eng::Find("Cloth Rolls"))
        eng::Tween::Move(*rolls).x(-1.6f).speed(2).ease(eng::Ease::linear);
    if (eng::GameObject* s = eng::Engine::current().world().resolve(scissors))
        setAnimator(s->child(0), false);
    stopSound("scissor_cutting sound");
    co_await eng::Wait(1.0);
    eng::GameObject* tapes = eng::Find("InciTaps");
    if (auto* tap = eng::Find("tap")) tap->setParent(tapes);
    if (tapes) eng::Tween::Move(*tapes).y(-1.85f).speed(2).ease(eng::Ease::linear);
    if (auto* next = eng::Find("nextButton"))
        eng::Tween::Move(*next).y(-1).speed(2).ease(eng::Ease::easeOutBack);
}
