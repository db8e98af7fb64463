#include "game/stages/tailoring/stichingTrigger.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Order.hpp"
#include "game/input/Drag.hpp"
#include "platform/device/log.hpp"

void stichingTrigger::OnTriggerEnter(eng::GameObject& other) {
    if (other.tag != "dots") return;
    eng::EnableCollider(other, false);
    if (auto* r = other.get<eng::SpriteRenderer>()) {
        r->color.a = 1.0f;  // from the faint seam to the sewn stitch
        r->setEnabled(true);
    }
    GameManager& gm = GameManager::Instance();
    gm.dotCounter += 1;
    // The seam is done when the count reaches the dress's number of dots exactly.
    const int stitches = order::dotsOf(gm.Dress);
    if (stitches > 0 && gm.dotCounter == stitches) {
        platform::Log::line("called");
        MoveMachineUp();
    }
}

void stichingTrigger::MoveMachineUp() {
    using eng::Ease;
    if (eng::GameObject* machine = eng::Find("machine"))
        eng::Tween::Move(*machine).y(7).speed(2).ease(Ease::linear);
    eng::GameObject* dress = eng::Find("Dress (" + std::to_string(GameManager::Instance().Dress) + ")");
    if (dress) {
        // Without its Drag the dress leaves the finger where it is; its release no longer puts it back or
        // stops the machine's parts.
        eng::Destroy(dress->get<Drag>());
        eng::EnableCollider(dress, false);
        eng::Tween::Rotate(*dress).z(90).time(2).ease(Ease::linear);
        eng::Tween::Move(*dress).x(-1.2f).y(0).time(2).ease(Ease::linear);
    }
    eng::StopSound("stitching_sound");
    if (eng::GameObject* next = eng::Find("nextButton"))
        eng::Tween::Move(*next).y(0).speed(3).ease(Ease::easeOutBounce);
}
