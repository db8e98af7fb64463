// The two controls every stage scene carries: the back key's way to the menu, and the next button,
// placed off screen until the stage moves it into view.
#pragma once

#include <string>

#include "engine/core/engine.hpp"
#include "game/flow/IdleHint.hpp"

namespace scenes {

// A BackButton whose back key loads "0MainScene".
eng::GameObject& addBackButton(eng::World& w);

// The next button: a UI button showing "button_next" whose tap passes `toStage` to its nextSceneScript.
eng::GameObject& addNextButton(eng::World& w, eng::Vec3 at, int toStage,
                               const std::string& name = "nextButton");

// The idle hint of a stage: a holder "idleHint" with its hand "idleHand" (the hint picture, drawn above
// the stage), asking `next` for the step to show.
IdleHint& addIdleHint(eng::World& w, std::function<IdleHint::Step()> next, double patience = 3.0);

}  // namespace scenes
