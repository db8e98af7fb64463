#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// "6cuttingDress": the four dresses on their cloth with their dot outlines, the chalk and the scissors.
void buildDressCutting(eng::Engine& engine);
class SceneChecker;
// What the dress cutting stage's scripts look up in their scene, for every value of the order.
void checkDressCutting(SceneChecker& c);
}  // namespace scenes
