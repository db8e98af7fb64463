#include "scenes/scenes.hpp"

#include "scenes/test_scene.hpp"

namespace scenes {

void registerAll(eng::Engine& engine) { engine.registerScene("TestScene", buildTestScene); }

std::string firstScene() { return "TestScene"; }

}  // namespace scenes
