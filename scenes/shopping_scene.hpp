#pragma once
#include "engine/core/engine.hpp"
namespace scenes {
// Stage 2, "2shopping": the aisle of shelves with every variant of every supply, the arrows that scroll
// it, the customer with the cart that catches the bought items.
void buildShoppingScene(eng::Engine& engine);
class SceneChecker;
// What the shopping stage's scripts look up in their scene, for every value of the order.
void checkShoppingScene(SceneChecker& c);
}  // namespace scenes
