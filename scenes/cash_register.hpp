#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// "3cashRgister": the checkout, the belt with the nine purchases and the calculator.
void buildCashRegister(eng::Engine& engine);
class SceneChecker;
// What the checkout's scripts look up in their scene, for every value of the order.
void checkCashRegister(SceneChecker& c);
}  // namespace scenes
