// The game's scene table: every scene builder registered by name.
#pragma once

#include <string>

#include "engine/core/engine.hpp"

namespace scenes {

void registerAll(eng::Engine& engine);
// The scene the game opens first.
std::string firstScene();

}  // namespace scenes
