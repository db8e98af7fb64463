#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// Stage 1, "1CounterScene": a customer at the counter and the shopping list that reveals the order.
void buildCounterScene(eng::Engine& engine);
class SceneChecker;
// What the order counter's script looks up in its scene, for every value of the order.
void checkCounterScene(SceneChecker& c);
}  // namespace scenes
