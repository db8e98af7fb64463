/*
 * Turns a button tap into a stage change: the number is stored first, then the loading screen that
 * reads it is opened.
 */
#include "game/flow/nextSceneScript.hpp"

#include "engine/core/engine.hpp"
#include "game/flow/LoadingScene.hpp"

nextSceneScript::nextSceneScript() {
    bind("OnClickNextButtoN", std::function<void(int)>([this](int n) { OnClickNextButtoN(n); }));
}

void nextSceneScript::OnClickNextButtoN(int sceneNumber) {
    LoadingScene::SceneNumber = sceneNumber;
    eng::Engine::current().loadScene("LoadingScene");
}
