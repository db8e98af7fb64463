#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// Stage 1, "1CounterScene": a customer at the counter and the shopping list that reveals the order.
void buildCounterScene(eng::Engine& engine);
}  // namespace scenes
