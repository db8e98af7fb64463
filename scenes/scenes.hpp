// The game's scene table: every scene builder registered by name.
#pragma once

#include <string>

#include "engine/core/engine.hpp"

namespace scenes {

void registerAll(eng::Engine& engine);
// The scene the game opens first.
std::string firstScene();
// The scene the game opens first in a window: the menu. There is nothing to load before it, so the
// loading screen first would only keep a player waiting for its bar (3.3 s); headless runs, tests and
// recordings keep `firstScene`.
std::string firstWindowScene();

}  // namespace scenes
