#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// "4cuttingClothes": the roll of the ordered cloth, the inch tape and the scissors on the cutting table.
void buildClothCutting(eng::Engine& engine);
class SceneChecker;
// What the cloth cutting stage's scripts look up in their scene, for every value of the order.
void checkClothCutting(SceneChecker& c);
}  // namespace scenes
