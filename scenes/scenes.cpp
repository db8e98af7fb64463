#include "scenes/scenes.hpp"

#include "scenes/cash_register.hpp"
#include "scenes/test_scene.hpp"

namespace scenes {

void registerAll(eng::Engine& engine) {
    engine.registerScene("TestScene", buildTestScene);
    engine.registerScene("3cashRgister", buildCashRegister);
}

std::string firstScene() {
    return "TestScene";
}

}  // namespace scenes
