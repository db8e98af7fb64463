/*
 * Leads the cloth cutting from one touch to the next: tapping the roll unrolls the cloth through
 * cuttingclothes, the tape laid on its hand starts the measuring, and the scissors laid on theirs
 * start the cut. The same script sits on the roll and on both hands, so each handler first checks
 * tag or name. Two coroutines carry the waits: EnableSissorCollider opens the scissors step, and
 * MoveRoll clears the table at the end.
 */
#include "game/stages/tailoring/cuttingMouseDown.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/GameManager.hpp"
#include "game/input/Drag.hpp"
#include "game/stages/tailoring/cuttingclothes.hpp"

void cuttingMouseDown::OnMouseDown() {
    eng::GameObject& self = gameObject();
    if (self.tag != "roll") return;
    // The ordered colour is passed because cuttingclothes::StopAniamton later stops the animators
    // of that same colour.
    if (auto* stage = eng::FindObjectOfType<cuttingclothes>())
        stage->PlayRollclothAnimation(GameManager::Instance().Dress_Color);
    eng::PlaySound("btnclick");
    eng::ShowSprite("hand", false);
    eng::EnableCollider(self, false);  // the roll reacts once
    eng::PlaySound("roll_sound");
}

void cuttingMouseDown::OnTriggerEnter(eng::GameObject& other) {
    eng::GameObject& self = gameObject();
    // The tape laid on its place: it stays there and measures.
    if (other.tag == "inchitap" && self.name == "hand (1)") {
        // Drag goes before the animator starts, so the player cannot pull the tape away while it
        // measures.
        eng::Destroy(other.get<Drag>());
        eng::EnableAnimator(other, true);
        eng::EnableAnimator("tap", true);
        eng::EnableCollider(self, false);
        eng::ShowSprite(self, false);
        eng::EnableCollider(other, false);
        StartCoroutine(EnableSissorCollider());
    }
    // The scissors laid on the cutting line: they cut by themselves.
    if (other.name == "SissorMain" && self.name == "hand (2)") {
        // Running tweens are ended first, so that none works against the cutting animation on the
        // same object.
        eng::Tween::StopAll(other);
        eng::Destroy(other.get<Drag>());
        eng::EnableCollider(other, false);
        eng::EnableAnimator(other, true);
        eng::EnableAnimator(other.child(0), true);
        eng::ShowSprite("hand (2)", false);
        eng::EnableCollider(self, false);
        StartCoroutine(MoveRoll(other.id()));
        eng::PlaySound("scissor_cutting sound");
    }
    eng::PlaySound("note");
}

// The wait leaves time for the tape's animation; only then are the scissors and their target given
// colliders and pulsed as the next step.
eng::Routine cuttingMouseDown::EnableSissorCollider() {
    co_await eng::Wait(3.0);
    eng::GameObject* scissors = eng::Find("SissorMain");
    eng::EnableCollider(scissors, true);
    eng::GameObject* target = eng::Find("hand (2)");
    eng::ShowSprite(target, true);
    eng::EnableCollider(target, true);
    eng::HintPulse(target);
    eng::HintPulse(scissors);
}

// At 2.5 seconds the chalk line is hidden, the rolls slide away and the snipping and its sound
// stop; at 3.5 the tapes move off and the next button comes. The scissors come as an id because
// they are needed again after a wait, and resolve is checked for null.
eng::Routine cuttingMouseDown::MoveRoll(eng::ObjectId scissors) {
    co_await eng::Wait(2.5);
    eng::ShowSprite("chalk-line", false);
    if (auto* rolls = eng::Find("Cloth Rolls"))
        eng::Tween::Move(*rolls).x(-1.6f).speed(2).ease(eng::Ease::linear);
    if (eng::GameObject* s = eng::Engine::current().world().resolve(scissors))
        eng::EnableAnimator(s->child(0), false);
    eng::StopSound("scissor_cutting sound");
    co_await eng::Wait(1.0);
    eng::GameObject* tapes = eng::Find("InciTaps");
    // Put under "InciTaps" before that object moves, so "tap" travels along with it.
    if (auto* tap = eng::Find("tap")) tap->setParent(tapes);
    if (tapes) eng::Tween::Move(*tapes).y(-1.85f).speed(2).ease(eng::Ease::linear);
    if (auto* next = eng::Find("nextButton"))
        eng::Tween::Move(*next).y(-1).speed(2).ease(eng::Ease::easeOutBack);
}
