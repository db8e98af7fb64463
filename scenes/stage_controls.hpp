// The two controls every stage scene carries: the back key's way to the menu, and the next button,
// placed off screen until the stage moves it into view.
#pragma once

#include <string>

#include "engine/core/engine.hpp"

namespace scenes {

// A BackButton whose back key loads "0MainScene".
eng::GameObject& addBackButton(eng::World& w);

// The next button: a UI button showing "button_next" whose tap passes `toStage` to its nextSceneScript.
eng::GameObject& addNextButton(eng::World& w, eng::Vec3 at, int toStage, const std::string& name = "nextButton");

}  // namespace scenes
