#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// "0MainScene": the main menu with its play button, links, music, privacy notice and the ad object.
void buildMainMenu(eng::Engine& engine);
}  // namespace scenes
namespace scenes {
class SceneChecker;
// What the menu's scripts look up in their scene.
void checkMainMenu(SceneChecker& c);
}  // namespace scenes
