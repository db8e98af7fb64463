#include "game/flow/BackButton.hpp"

#include "engine/core/engine.hpp"
#include "game/frontend/ParentalGate.hpp"

void BackButton::Start() {
    stop = false;
}

void BackButton::Update() {
    // The key is tested as held; `stop` turns a key held for many frames into one request.
    // While a parental gate is open the press only closes the gate.
    if (eng::Engine::current().input().backKey() && !stop && !ParentalGate::TakeBackKey()) {
        stop = true;
        eng::Engine::current().loadSceneAsync(goToScene);
    }
}
