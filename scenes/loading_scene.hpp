#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// "LoadingScene": the logo, the progress bar and its percentage between every two stages.
void buildLoadingScene(eng::Engine& engine);
}  // namespace scenes
namespace scenes {
class SceneChecker;
// What the loading screen's script needs of its scene.
void checkLoadingScene(SceneChecker& c);
}  // namespace scenes
