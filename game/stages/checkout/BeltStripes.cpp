#include "game/stages/checkout/BeltStripes.hpp"

#include <cmath>

void BeltStripes::Start() {
    home_ = gameObject().localPosition();
    if (carrier) carrierStart_ = carrier->position().x;
}

void BeltStripes::Update() {
    if (!carrier || period <= 0.0f) return;
    // Shift in [-period/2, period/2): the stripes never leave the belt by more than half a period.
    const float moved = carrier->position().x - carrierStart_;
    const float shift = moved - period * std::floor(moved / period + 0.5f);
    eng::Vec3 p = home_;
    p.x += shift;
    gameObject().setLocalPosition(p);
}
