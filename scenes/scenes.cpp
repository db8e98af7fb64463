#include "scenes/scenes.hpp"

#include "scenes/cash_register.hpp"
#include "scenes/counter_scene.hpp"
#include "scenes/shopping_scene.hpp"
#include "scenes/test_scene.hpp"

namespace scenes {

void registerAll(eng::Engine& engine) {
    engine.registerScene("TestScene", buildTestScene);
    engine.registerScene("1CounterScene", buildCounterScene);
    engine.registerScene("2shopping", buildShoppingScene);
    engine.registerScene("3cashRgister", buildCashRegister);
}

std::string firstScene() {
    return "TestScene";
}

}  // namespace scenes
