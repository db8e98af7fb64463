/*
 * Runs the pressing stage from contacts with the wet spots, first spraying and then ironing, with
 * both phases counted in the shared GameManager::waterDot. Whichever spot makes the third contact
 * starts the coroutine that closes its phase. EnableIron has to reset the count between the
 * phases, since both test for 3.
 */
#include "game/stages/tailoring/pressingTrigger.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/GameManager.hpp"
#include "game/stages/tailoring/IronWarmUp.hpp"

void pressingTrigger::OnTriggerEnter(eng::GameObject& other) {
    eng::GameObject& self = gameObject();
    GameManager& gm = GameManager::Instance();
    // Sprayed: the spot turns wet and counts once.
    if (other.tag == "shower" && self.tag == "water") {
        eng::Tween::StopAll(other);
        eng::Tween::Fade(self).alpha(1).time(4);
        // Off at the first contact, so a second pass of the shower cannot count this spot twice;
        // EnableIron turns it on again for the iron.
        eng::EnableCollider(self, false);
        gm.waterDot += 1;
        if (gm.waterDot == 3) StartCoroutine(EnableIron(other.id()));
    }
    // Ironed: the spot dries and the wrinkles fade.
    if (other.name == "Main_iron" && self.tag == "water") {
        eng::Tween::StopAll(other);
        eng::EnableCollider(self, false);
        if (auto* wrinkles = eng::Find("wrinkles"))
            eng::Tween::Fade(*wrinkles).alpha(0).time(9).ease(eng::Ease::linear);
        eng::Tween::Fade(self).alpha(0).time(5).ease(eng::Ease::linear);
        gm.waterDot += 1;
        if (gm.waterDot == 3) StartCoroutine(NextScene(other.id()));
    }
}

eng::Routine pressingTrigger::EnableIron(eng::ObjectId shower) {
    constexpr double kSoak = 4.0;
    // The iron shows that it is getting ready for as long as the cloth soaks.
    if (auto* sign = eng::FindObjectOfType<IronWarmUp>()) sign->begin(kSoak);
    co_await eng::Wait(kSoak);
    if (auto* sign = eng::FindObjectOfType<IronWarmUp>()) sign->end();
    eng::GameObject* iron = eng::Find("Main_iron");
    eng::EnableCollider(iron, true);
    eng::EnableCollider(eng::Engine::current().world().resolve(shower), false);
    eng::HintPulse(iron, 1.05f);
    // Reset in the same uninterrupted stretch that arms the spots: left at 3, the first ironed
    // spot would make 4 and NextScene would never start.
    GameManager::Instance().waterDot = 0;
    for (const char* spot : {"water_dots 1", "water_dots 2", "water_dots 3"}) eng::EnableCollider(spot, true);
}

eng::Routine pressingTrigger::NextScene(eng::ObjectId iron) {
    // Outlasts the 5 s fade of the third spot by 2 s, so that spot is dry before the button moves.
    co_await eng::Wait(7.0);
    GameManager::Instance().waterDot = 0;
    eng::EnableCollider(eng::Engine::current().world().resolve(iron), false);
    if (auto* next = eng::Find("nextButton"))
        eng::Tween::Move(*next).y(-1).speed(2).ease(eng::Ease::easeOutBounce);
}
