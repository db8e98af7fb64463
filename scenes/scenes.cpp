#include "scenes/scenes.hpp"

#include "scenes/counter_scene.hpp"
#include "scenes/shopping_scene.hpp"
#include "scenes/test_scene.hpp"

namespace scenes {

void registerAll(eng::Engine& engine) {
    engine.registerScene("TestScene", buildTestScene);
    engine.registerScene("1CounterScene", buildCounterScene);
    engine.registerScene("2shopping", buildShoppingScene);
}

std::string firstScene() { return "TestScene"; }

}  // namespace scenes
