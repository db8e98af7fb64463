// The cart: takes a held shop item out of the player's hand when it touches the catching volume, drops
// it into the basket, ticks it off the shopping list and counts it. Only objects tagged "things" are
// taken; each at most once (it loses its Drag and its collider).
#pragma once

#include <string>

#include "engine/core/behaviour.hpp"

class shopingTrigger : public eng::Behaviour {
  public:
    void Start() override;
    void OnTriggerEnter(eng::GameObject& item) override;

    // Drops a taken item into the basket "cart".
    void MoveDownObjects(eng::GameObject& go);
    // Hides the list entry of the item with this name (the dress for the cloth).
    void RemoveItemFromGrid(const std::string& name);
};
