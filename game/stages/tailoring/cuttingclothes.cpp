/*
 * Lays out the cloth cutting table from the order and runs the unrolling of the cloth. Start
 * activates the ordered roll, cloth, tape and scissors. When the roll is tapped, cuttingMouseDown
 * calls PlayRollclothAnimation, and StopAniamton follows by timer to freeze the cloth and open the
 * tape step.
 */
#include "game/stages/tailoring/cuttingclothes.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/sprite.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tween.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/GameManager.hpp"

cuttingclothes::cuttingclothes() {
    // Invoke finds the method by this string, so the spelling here and in PlayRollclothAnimation
    // must stay the same.
    bind("StopAniamton", [this] { StopAniamton(); });
}

void cuttingclothes::Start() {
    eng::Engine::current().camera().aspect = 1.5f;
    const GameManager& gm = GameManager::Instance();
    if (auto* roll = eng::Entry(ClothRolls, gm.Dress_Color)) roll->SetActive(true);
    if (auto* cloth = eng::Entry(Clothes, gm.Dress_Color)) cloth->SetActive(true);
    if (auto* tape = eng::Entry(Inchitap, gm.inchitap)) tape->SetActive(true);
    eng::HintPulse("hand");
    if (auto* picture = eng::Entry(sissors, gm.sissor)) {
        picture->SetActive(true);
        // Hung under "SissorMain", the picture follows that object, which is the one
        // cuttingMouseDown expects on the cutting line.
        picture->setParent(eng::Find("SissorMain"));
    }
    VelqorAds::RequestBanner(VelqorAds::BannerPosition::TopRight);
}

// What Start shows: the ordered cloth (roll and unrolled), inch tape and scissors.
void cuttingclothes::SayAhead(eng::ShownAhead& ahead) const {
    const GameManager& gm = GameManager::Instance();
    ahead.object(eng::Entry(ClothRolls, gm.Dress_Color));
    ahead.object(eng::Entry(Clothes, gm.Dress_Color));
    ahead.object(eng::Entry(Inchitap, gm.inchitap));
    ahead.object(eng::Entry(sissors, gm.sissor));
}

// `number` should be the ordered Dress_Color: StopAniamton reads the colour from GameManager
// again, and would leave the animators of another one running.
void cuttingclothes::PlayRollclothAnimation(int number) {
    eng::EnableAnimator(eng::Entry(ClothRolls, number), true);
    eng::EnableAnimator(eng::Entry(Clothes, number), true);
    Invoke("StopAniamton", 2.2);
}

void cuttingclothes::StopAniamton() {
    const GameManager& gm = GameManager::Instance();
    eng::ShowSprite("chalk-line", true);
    eng::EnableAnimator(eng::Entry(ClothRolls, gm.Dress_Color), false);
    eng::EnableAnimator(eng::Entry(Clothes, gm.Dress_Color), false);
    if (auto* hint = eng::Find("hand-inchitap")) {
        eng::ShowSprite(hint, true);
        eng::HintPulse(hint);
    }
    // The tape can be taken up only once its collider is on, and that waits until the cloth lies
    // unrolled.
    if (auto* tape = eng::Entry(Inchitap, gm.inchitap)) eng::EnableCollider(tape, true);
}
