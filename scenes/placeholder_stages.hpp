#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// Stand-ins for the stages 1 to 9 under their scene-table names, until each stage's own scene replaces its
// line in registerAll: a title, the stage's banner, a back button to the menu and a next button that
// drops into view and leads to the following stage (stage 9's to 10, the way back to the menu).
void registerPlaceholderStages(eng::Engine& engine);
// Builds the placeholder of one stage (1 to 9).
void buildPlaceholderStage(eng::Engine& engine, int stage);
}  // namespace scenes
