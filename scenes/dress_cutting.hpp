#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// "6cuttingDress": the four dresses on their cloth with their dot outlines, the chalk and the scissors.
void buildDressCutting(eng::Engine& engine);
}  // namespace scenes
