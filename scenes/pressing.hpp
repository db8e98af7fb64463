#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// "5pressingScene": the cut cloth with its wrinkles, three hidden wet spots, the spray bottles and the iron.
void buildPressing(eng::Engine& engine);
}  // namespace scenes
