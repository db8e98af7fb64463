// The parental gate's objects (ParentalGate): a panel over the whole view, above everything else of the
// scene, with the three number words, ten big number keys and a cross. The children's-store profile adds
// one to every scene (scenes.cpp).
#pragma once

#include "engine/core/engine.hpp"

namespace scenes {

// Sorting orders of the gate: above every other panel of any scene.
inline constexpr int kGateOrder = 60;
// The keys' side, in world units: big enough for a grown-up's thumb on a small phone.
inline constexpr float kGateKeySize = 1.7f;

void addParentalGate(eng::World& w);

}  // namespace scenes
