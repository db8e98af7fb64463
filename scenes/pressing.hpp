#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// "5pressingScene": the cut cloth with its wrinkles, three hidden wet spots, the spray bottles and the iron.
void buildPressing(eng::Engine& engine);
class SceneChecker;
// What the pressing stage's scripts look up in their scene, for every value of the order.
void checkPressing(SceneChecker& c);
}  // namespace scenes
