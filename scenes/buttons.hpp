#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// "8button": the sewn dress; a texture, a button and three needles that sew the button on.
void buildButtons(eng::Engine& engine);
class SceneChecker;
// What the buttons stage's scripts look up in their scene, for every value of the order.
void checkButtonStage(SceneChecker& c);
}  // namespace scenes
