#include "scenes/scenes.hpp"

#include "scenes/buttons.hpp"
#include "scenes/last_scene.hpp"
#include "scenes/stitching.hpp"
#include "scenes/test_scene.hpp"

namespace scenes {

void registerAll(eng::Engine& engine) {
    engine.registerScene("TestScene", buildTestScene);
    engine.registerScene("7stichingDress", buildStitching);
    engine.registerScene("8button", buildButtons);
    engine.registerScene("LastScene", buildLastScene);
}

std::string firstScene() {
    return "TestScene";
}

}  // namespace scenes
