/*
 * Ties scene names to the functions that build them and picks the two possible opening scenes.
 * registerAll only hands the builders over and calls none itself. Both opening names have to match
 * an entry it registers.
 */
#include "scenes/scenes.hpp"

#include "scenes/buttons.hpp"
#include "scenes/cash_register.hpp"
#include "scenes/cloth_cutting.hpp"
#include "scenes/counter_scene.hpp"
#include "scenes/dress_cutting.hpp"
#include "scenes/last_scene.hpp"
#include "scenes/loading_scene.hpp"
#include "scenes/main_menu.hpp"
#include "scenes/pressing.hpp"
#include "scenes/shopping_scene.hpp"
#include "scenes/stitching.hpp"
#include "scenes/test_scene.hpp"

namespace scenes {

void registerAll(eng::Engine& engine) {
    engine.registerScene("TestScene", buildTestScene);
    engine.registerScene("LoadingScene", buildLoadingScene);
    engine.registerScene("0MainScene", buildMainMenu);
    // The leading digit is the stage number: the shopping scene's next button has toStage 3, here
    // "3cashRgister".
    engine.registerScene("1CounterScene", buildCounterScene);
    engine.registerScene("2shopping", buildShoppingScene);
    // The odd spelling is part of the key, so changing it means changing whatever asks for it.
    engine.registerScene("3cashRgister", buildCashRegister);
    engine.registerScene("4cuttingClothes", buildClothCutting);
    engine.registerScene("5pressingScene", buildPressing);
    engine.registerScene("6cuttingDress", buildDressCutting);
    engine.registerScene("7stichingDress", buildStitching);
    engine.registerScene("8button", buildButtons);
    engine.registerScene("LastScene", buildLastScene);
}

// The stage number starts at 0, so the first loading screen leads to the menu.
std::string firstScene() {
    return "LoadingScene";
}

std::string firstWindowScene() {
    return "0MainScene";
}

}  // namespace scenes
