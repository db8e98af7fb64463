#include "game/stages/tailoring/cuttingDressTrigger.hpp"

#include <array>

#include "engine/core/engine.hpp"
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

void setCollider(eng::GameObject* obj, bool on) {
    if (obj)
        if (auto* c = obj->get<eng::BoxCollider>()) c->setEnabled(on);
}

void showSprite(eng::GameObject* obj, bool on) {
    if (obj)
        if (auto* s = obj->get<eng::SpriteRenderer>()) s->setEnabled(on);
}

void setAnimator(eng::GameObject* obj, bool on) {
    if (obj)
        if (auto* a = obj->get<eng::Animator>()) a->setEnabled(on);
}

eng::AudioSource* sound(const char* name) {
    eng::GameObject* o = eng::Find(name);
    return o ? o->get<eng::AudioSource>() : nullptr;
}

eng::GameObject* currentCarrier() {
    return eng::Find("Dress " + std::to_string(GameManager::Instance().Dress) + " Animation");
}

}  // namespace

const std::array<DressPieceMove, 4>* dressCutSequence(int dress) {
    if (!order::Dress.contains(dress)) return nullptr;
    return &kCuts[static_cast<std::size_t>(dress - 1)];
}

void cuttingDressTrigger::OnTriggerEnter(eng::GameObject& other) {
    eng::GameObject& self = gameObject();
    GameManager& gm = GameManager::Instance();
    // Marking: each dot counts once and shows.
    if (other.tag == "dots" && self.name == "chalk_collider") {
        setCollider(&other, false);
        showSprite(&other, true);
        gm.dotCounter += 1;
        if (auto* s = sound("chalk_sound")) s->Play();
        // The chalk phase ends when the count reaches the dress's number of dots exactly.
        const int dots = order::dotsOf(gm.Dress);
        if (dots > 0 && gm.dotCounter == dots) {
            DisableChalk();
            platform::Log::line("called");
        }
    }
    // Cutting: the scissors laid on the dress cut along the outline by themselves.
    if (other.tag == "SissorMain" && self.name == "hand") {
        setCollider(&other, false);
        eng::Destroy(other.get<Drag>());
        setAnimator(&other, true);
        if (auto* stage = eng::FindObjectOfType<CuttingDress>()) {
            const std::size_t k = static_cast<std::size_t>(gm.sissor);
            if (gm.sissor >= 0 && k < stage->Sissor.size()) setAnimator(stage->Sissor[k], true);
        }
        setCollider(&self, false);
        showSprite(&self, false);
        StartCoroutine(RemoveParts());
    }
}

void cuttingDressTrigger::DisableChalk() {
    setCollider(eng::Find("chalk_collider"), false);
    eng::GameObject* chalk = eng::Find("Chalk");
    setCollider(chalk, false);
    if (chalk) {
        eng::Destroy(chalk->get<Drag>());
        eng::Tween::Move(*chalk).x(6.35f).y(0.5f).speed(3).ease(eng::Ease::linear);
    }
    setCollider(currentCarrier(), true);
    eng::GameObject* target = eng::Find("hand");
    showSprite(target, true);
    setCollider(target, true);
    if (auto* points = eng::Find("Points")) points->SetActive(false);
}

eng::Routine cuttingDressTrigger::RemoveParts() {
    if (auto* s = sound("scissor_sound")) s->Play();
    if (const auto* sequence = dressCutSequence(GameManager::Instance().Dress)) {
        for (const DressPieceMove& move : *sequence) {
            co_await eng::Wait(move.wait);
            MovePart(move.name, move.x, move.y);
        }
    }
    if (auto* s = sound("scissor_sound")) s->Stop();
    if (auto* next = eng::Find("nextButton"))
        eng::Tween::Move(*next).y(-1).speed(3).ease(eng::Ease::easeOutBack);
}

void cuttingDressTrigger::MovePart(const std::string& name, float x, float y) {
    if (eng::GameObject* part = eng::Find(name))
        eng::Tween::Move(*part).x(x).y(y).speed(4).ease(eng::Ease::linear);
}
