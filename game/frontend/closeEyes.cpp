#include "game/frontend/closeEyes.hpp"

#include "engine/core/verbs.hpp"
#include "engine/media/sprite.hpp"

closeEyes::closeEyes() {
    bindRoutine("CloseEyesAnimation", [this] { return CloseEyesAnimation(); });
}

void closeEyes::Start() {
    StartCoroutine("CloseEyesAnimation");
}

void closeEyes::setClosed(bool closed) {
    if (!closeEye) return;
    // Closed eyes are drawn only over a figure that is itself shown: a scene may hold several figures
    // with their pictures hidden and show one of them later (the drawn customer of the order).
    bool figureShown = true;
    if (auto* figure = gameObject().get<eng::SpriteRenderer>()) figureShown = figure->enabled();
    eng::ShowSprite(closeEye, closed && figureShown);
}

eng::Routine closeEyes::CloseEyesAnimation() {
    setClosed(false);
    co_await eng::Wait(1.0);
    setClosed(true);
    co_await eng::Wait(0.5);
    setClosed(false);
    co_await eng::Wait(1.0);
    setClosed(true);
    co_await eng::Wait(0.2);
    setClosed(false);
    co_await eng::Wait(2.0);
    setClosed(true);
    co_await eng::Wait(1.0);
    // A fresh cycle each time, started the way the first one was.
    StartCoroutine("CloseEyesAnimation");
}
