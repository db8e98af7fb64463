#include "game/flow/BackButton.hpp"

#include "engine/core/engine.hpp"

void BackButton::Start() { stop = false; }

void BackButton::Update() {
    // The key is tested as held; `stop` turns a key held for many frames into one request.
    if (eng::Engine::current().input().backKey() && !stop) {
        stop = true;
        eng::Engine::current().loadSceneAsync(goToScene);
    }
}
