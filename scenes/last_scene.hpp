#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// "LastScene": the customer on the showcase stage takes the finished dress.
void buildLastScene(eng::Engine& engine);
}  // namespace scenes
