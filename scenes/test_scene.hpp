#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// A small scene that shows sprites, a fade, a tween and a draggable object.
void buildTestScene(eng::Engine& engine);
class SceneChecker;
// What the test scene's script looks up in it.
void checkTestScene(SceneChecker& c);
}  // namespace scenes
