/*
 * Moves an object with the pointer and runs the effects of the tool being held. A press records
 * the offset and the pick-up position, each drag event adds the offset to the pointer, and the
 * release puts the object back. The pick-up position lives in GameManager, so all Drags share one
 * slot that holds the latest pick-up.
 */
#include "game/input/Drag.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/GameManager.hpp"
#include "game/stages/tailoring/PressingScene.hpp"

eng::Vec3 Drag::pointerWorld() const {
    // The finger's world x and y; z on the camera plane (the offset carries the object's own z).
    eng::Vec2 w = eng::Engine::current().pointerWorld();
    return {w.x, w.y, 0.0f};
}

void Drag::OnMouseDown() {
    held_ = true;
    eng::GameObject& obj = gameObject();
    // An object at (2, 1, 5) under a pointer at (1.5, 1) gives (0.5, 0, 5); adding it back while
    // dragging avoids a jump and keeps z at 5.
    offset = obj.position() - pointerWorld();
    // Handlers run before the position is saved, so if one moves the object, release returns it to
    // the new place.
    ActionDownEvent.raise();
    GameManager::Instance().is_old_position = obj.position();

    if (obj.tag == "things") eng::EnableCollider("objectCollider", true);
    if (obj.tag == "inchitap") {
        eng::ShowSprite("hand-inchitap", false);
        eng::ShowSprite("hand (1)", true);
        eng::EnableCollider("hand (1)", true);
        eng::PlaySound("btnclick");
    }
    if (obj.name == "SissorMain" || obj.tag == "SissorMain") eng::PlaySound("btnclick");
    if (obj.tag == "shower") {
        eng::EnableAnimator(obj, true);
        if (auto* p = eng::FindObjectOfType<PressingScene>(); p && p->showrParticle) p->showrParticle->Play();
        eng::PlaySound("spray_sound");
    }
    if (obj.name == "Main_iron") {
        eng::PlayParticles(obj.child(0));  // the steam
        eng::PlaySound("iron_sound");
    }
    if (obj.tag == "dress") startSewingMachine();
}

void Drag::OnMouseDrag() {
    if (!held_) return;
    gameObject().setPosition(pointerWorld() + offset);
    ActionMoveEvent.raise();
}

void Drag::OnMouseUp() {
    if (!held_) return;
    held_ = false;
    // Raised before the object jumps back, so handlers still see where it was dropped.
    ActionUpEvent.raise();
    eng::GameObject& obj = gameObject();
    obj.setPosition(GameManager::Instance().is_old_position);

    if (obj.tag == "things") eng::EnableCollider("objectCollider", false);
    if (obj.tag == "shower") {
        eng::StopSound("spray_sound");
        eng::EnableAnimator(obj, false);
        if (auto* p = eng::FindObjectOfType<PressingScene>(); p && p->showrParticle) p->showrParticle->Stop();
    }
    if (obj.name == "Main_iron") {
        eng::StopParticles(obj.child(0));
        eng::StopSound("iron_sound");
    }
    if (obj.tag == "dress") stopSewingMachine();
}

// A part missing from the scene is skipped. These loops have no end of their own, so
// stopSewingMachine() has to look up the same four names.
void Drag::startSewingMachine() {
    using eng::Ease;
    using eng::LoopType;
    if (auto* needle = eng::Find("needle"))
        eng::Tween::Move(*needle).local().y(-1.75f).speed(15).ease(Ease::linear).loop(LoopType::pingPong);
    if (auto* dori = eng::Find("thread_dori"))
        eng::Tween::Rotate(*dori).y(50).time(0.31f).ease(Ease::linear).loop(LoopType::pingPong);
    if (auto* wheel = eng::Find("wheel"))
        eng::Tween::RotateBy(*wheel).z(-50).ease(Ease::linear).loop(LoopType::loop);
    if (auto* thread = eng::Find("machineThread"))
        eng::Tween::Rotate(*thread).z(-1.8f).time(0.1f).ease(Ease::linear).loop(LoopType::pingPong);
    eng::PlaySound("stitching_sound");
}

void Drag::stopSewingMachine() {
    // The loops must stop before the rest tweens below are made; stopped afterwards, StopAll would
    // cancel those as well.
    for (const char* part : {"needle", "thread_dori", "wheel", "machineThread"})
        if (auto* o = eng::Find(part)) eng::Tween::StopAll(*o);
    eng::StopSound("stitching_sound");
    // Tweens of 0.001 s bring the parts to rest almost at once; the needle rests at -1.4 and the
    // machine thread at 3, not at zero.
    if (auto* needle = eng::Find("needle")) eng::Tween::Move(*needle).local().y(-1.4f).time(0.001f);
    if (auto* dori = eng::Find("thread_dori")) eng::Tween::Rotate(*dori).y(0).time(0.001f);
    if (auto* wheel = eng::Find("wheel")) eng::Tween::Rotate(*wheel).z(0).time(0.001f);
    if (auto* thread = eng::Find("machineThread")) eng::Tween::Rotate(*thread).z(3).time(0.001f);
}
