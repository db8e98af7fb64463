#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// "3cashRgister": the checkout, the belt with the nine purchases and the calculator.
void buildCashRegister(eng::Engine& engine);
}  // namespace scenes
