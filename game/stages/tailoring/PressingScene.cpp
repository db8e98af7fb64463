/*
 * Prepares the pressing table from the order in GameManager. Awake fades the three water spots
 * out, and Start then sets the iron and cloth pictures and makes the ordered bottle draggable.
 * SayAhead names the same iron, cloth and bottle, so a change to what Start shows belongs there
 * too.
 */
#include "game/stages/tailoring/PressingScene.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/tween/tween.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/GameManager.hpp"
#include "game/input/Drag.hpp"

void PressingScene::Awake() {
    // Invisible until sprayed, but their colliders stay.
    for (const char* spot : {"water_dots 1", "water_dots 2", "water_dots 3"})
        if (eng::GameObject* o = eng::Find(spot)) eng::Tween::Fade(*o).alpha(0).time(0.01f);
}

void PressingScene::Start() {
    GameManager& gm = GameManager::Instance();
    // The count of spots lives in GameManager, outside this scene's objects, so each visit has to
    // start it from zero.
    gm.waterDot = 0;
    eng::Engine::current().camera().aspect = 1.5f;
    eng::SetSprite("Main_iron", ironSprite, gm.iron);
    eng::SetSprite("Main_cloth", clothesSprite, gm.Dress_Color);
    if (eng::GameObject* bottle = eng::Entry(shower, gm.shower)) {
        bottle->SetActive(true);
        bottle->add<Drag>();
        eng::HintPulse(bottle);
        // As a child of the bottle the spray follows it while it is dragged.
        if (showrParticle) showrParticle->gameObject().setParent(bottle);
    }
    VelqorAds::RequestBanner(VelqorAds::BannerPosition::TopLeft);
}

// What Start shows: the ordered iron, cloth and water spray.
void PressingScene::SayAhead(eng::ShownAhead& ahead) const {
    const GameManager& gm = GameManager::Instance();
    eng::SaySprite(ahead, "Main_iron", ironSprite, gm.iron);
    eng::SaySprite(ahead, "Main_cloth", clothesSprite, gm.Dress_Color);
    ahead.object(eng::Entry(shower, gm.shower));
}
