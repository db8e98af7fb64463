/*
 * Drives the stage by contacts: one script serves both the chalk's tip and the scissors' target,
 * told apart by object name. Dots touched by the chalk raise GameManager's dotCounter until
 * DisableChalk arms the scissors. Laying those on "hand" starts RemoveParts, which sends off the
 * pieces listed in kCuts for the dress and then brings the next button.
 */
#include "game/stages/tailoring/cuttingDressTrigger.hpp"

#include <array>
#include <cstdio>

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Order.hpp"
#include "game/input/Drag.hpp"
#include "game/stages/tailoring/CuttingDress.hpp"
#include "platform/device/log.hpp"

namespace {

// Per dress: a first wait, then the pieces to the right, downwards, to the left and upwards, with the
// waits between them.
constexpr std::array<std::array<DressPieceMove, 4>, order::kDressModels> kCuts = {{
    {{{1.1, "1", 6.4f, 0.014f},
      {3.0, "2", 0.28f, -4.4f},
      {2.5, "3", -5.5f, 0.007f},
      {3.2, "4", 0.29f, 4.85f}}},
    {{{1.1, "1", 6.4f, 0.014f},
      {2.2, "2", 0.28f, -4.4f},
      {2.1, "3", -5.5f, 0.007f},
      {4.0, "4", 0.29f, 4.85f}}},
    {{{1.2, "2", 6.3f, 0.023f},
      {3.7, "3", 0.007f, -4.53f},
      {0.6, "4", -5.3f, 0.023f},
      {3.8, "1", 0.013f, 4.53f}}},
    {{{1.0, "1", 6.4f, 0.014f},
      {2.3, "2", 0.28f, -4.4f},
      {2.7, "3", -5.5f, 0.007f},
      {2.1, "4", 0.29f, 4.85f}}},
}};

// Must give the same name that CuttingDress::Start hangs the scissors under. The longest int still
// fits well within the 48 characters.
eng::GameObject* currentCarrier() {
    char name[48] = {};
    std::snprintf(name, sizeof name, "Dress %d Animation", GameManager::Instance().Dress);
    return eng::Find(name);
}

}  // namespace

// Row dress - 1 holds the cut, so dress 1 reads row 0. The range is checked first, because dress 0
// would become a huge index in the cast.
const std::array<DressPieceMove, 4>* dressCutSequence(int dress) {
    if (!order::Dress.contains(dress)) return nullptr;
    return &kCuts[static_cast<std::size_t>(dress - 1)];
}

void cuttingDressTrigger::OnTriggerEnter(eng::GameObject& other) {
    eng::GameObject& self = gameObject();
    GameManager& gm = GameManager::Instance();
    // Marking: each dot counts once and shows.
    if (other.tag == "dots" && self.name == "chalk_collider") {
        // With its collider off the dot cannot be counted again, and CuttingDress stops offering
        // it as a hint.
        eng::EnableCollider(other, false);
        eng::ShowSprite(other, true);
        gm.dotCounter += 1;
        eng::PlaySound("chalk_sound");
        // The chalk phase ends when the count reaches the dress's number of dots exactly.
        const int dots = order::dotsOf(gm.Dress);
        // The count rises by one per dot, so it equals the total once and DisableChalk runs once.
        // A total of 0 never ends the marking.
        if (dots > 0 && gm.dotCounter == dots) {
            DisableChalk();
            platform::Log::line("called");
        }
    }
    // Cutting: the scissors laid on the dress cut along the outline by themselves.
    if (other.tag == "SissorMain" && self.name == "hand") {
        eng::EnableCollider(other, false);
        // Without Drag the player's finger no longer moves the scissors against the animation that
        // starts here.
        eng::Destroy(other.get<Drag>());
        eng::EnableAnimator(other, true);
        if (auto* stage = eng::FindObjectOfType<CuttingDress>()) {
            // A negative sissor turns into a huge k, which is harmless here because k is used only
            // after both range checks.
            const std::size_t k = static_cast<std::size_t>(gm.sissor);
            if (gm.sissor >= 0 && k < stage->Sissor.size()) eng::EnableAnimator(stage->Sissor[k], true);
        }
        // Turned off so that a second contact does not start another RemoveParts.
        eng::EnableCollider(self, false);
        eng::ShowSprite(self, false);
        StartCoroutine(RemoveParts());
    }
}

void cuttingDressTrigger::DisableChalk() {
    eng::EnableCollider("chalk_collider", false);
    eng::GameObject* chalk = eng::Find("Chalk");
    eng::EnableCollider(chalk, false);
    if (chalk) {
        eng::Destroy(chalk->get<Drag>());
        eng::Tween::Move(*chalk).x(6.35f).y(0.5f).speed(3).ease(eng::Ease::linear);
    }
    // The cut begins when the scissors touch "hand", so both the carrier and the target get their
    // colliders on here.
    eng::EnableCollider(currentCarrier(), true);
    eng::GameObject* target = eng::Find("hand");
    eng::ShowSprite(target, true);
    eng::EnableCollider(target, true);
    eng::SetActive("Points", false);
}

eng::Routine cuttingDressTrigger::RemoveParts() {
    eng::PlaySound("scissor_sound");
    if (const auto* sequence = dressCutSequence(GameManager::Instance().Dress)) {
        for (const DressPieceMove& move : *sequence) {
            co_await eng::Wait(move.wait);
            MovePart(move.name, move.x, move.y);
        }
    }
    eng::StopSound("scissor_sound");
    if (auto* next = eng::Find("nextButton"))
        eng::Tween::Move(*next).y(-1).speed(3).ease(eng::Ease::easeOutBack);
}

// A name not found in the scene is skipped, and the rest of the cut goes on.
void cuttingDressTrigger::MovePart(const std::string& name, float x, float y) {
    if (eng::GameObject* part = eng::Find(name))
        eng::Tween::Move(*part).x(x).y(y).speed(4).ease(eng::Ease::linear);
}
