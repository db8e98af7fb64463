/*
 * Sets up the sway once, as a looping linear tween that needs no Update.
 */
#include "game/frontend/RotateToZaxis.hpp"

#include "engine/tween/tween.hpp"

void RotateToZaxis::Start() {
    eng::Tween::Rotate(gameObject())
        .z(zValue)
        .time(1.0f)
        .ease(eng::Ease::linear)
        .loop(eng::LoopType::pingPong);
}
