// The grown-ups' corner of the menu (GrownUpsCorner), in the children's-store profile: its button at the
// bottom right, out of the way of the play button, and its panel with the music and sound switches, the
// privacy policy and what the game collects. Sorted above the menu's other panels, below the gate.
#pragma once

#include "engine/core/engine.hpp"

namespace scenes {

void addGrownUpsCorner(eng::World& w);

}  // namespace scenes
