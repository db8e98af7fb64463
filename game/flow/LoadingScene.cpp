#include "game/flow/LoadingScene.hpp"

#include <array>

// The loading screen's behaviour is written with the scene flow; this holds the stage number and the
// scene table, which the next buttons and every stage rely on.
std::int32_t LoadingScene::SceneNumber = 0;
std::int32_t LoadingScene::loadNumber = 0;

std::string LoadingScene::sceneFor(std::int32_t stage) {
    static const std::array<const char*, 11> table = {
        "0MainScene",     "1CounterScene", "2shopping",      "3cashRgister", "4cuttingClothes", "5pressingScene",
        "6cuttingDress",  "7stichingDress", "8button",       "LastScene",    "0MainScene"};
    if (stage < 0 || stage > 10) return "";
    return table[static_cast<std::size_t>(stage)];
}

void LoadingScene::Start() {}
void LoadingScene::Update() {}
void LoadingScene::goToNextScene() {}
