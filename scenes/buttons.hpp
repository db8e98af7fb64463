#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// "8button": the sewn dress; a texture, a button and three needles that sew the button on.
void buildButtons(eng::Engine& engine);
}  // namespace scenes
