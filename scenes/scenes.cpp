#include "scenes/scenes.hpp"

#include "scenes/cloth_cutting.hpp"
#include "scenes/dress_cutting.hpp"
#include "scenes/pressing.hpp"
#include "scenes/test_scene.hpp"

namespace scenes {

void registerAll(eng::Engine& engine) {
    engine.registerScene("TestScene", buildTestScene);
    engine.registerScene("4cuttingClothes", buildClothCutting);
    engine.registerScene("5pressingScene", buildPressing);
    engine.registerScene("6cuttingDress", buildDressCutting);
}

std::string firstScene() {
    return "TestScene";
}

}  // namespace scenes
