#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// "LastScene": the customer on the showcase stage takes the finished dress.
void buildLastScene(eng::Engine& engine);
class SceneChecker;
// What the final showcase's script looks up in its scene, for every value of the order.
void checkLastScene(SceneChecker& c);
}  // namespace scenes
