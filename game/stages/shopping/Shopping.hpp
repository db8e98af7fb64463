// The shopping aisle (stage 2): the nine items of the order pulse on the shelves and only they can be
// picked up; when the cart has counted all nine, the shopping list goes and the next button comes in.
//
// The wanted items are named "<kind> (<variant>)" with the variant from the game state, in this order:
// thread, button, needlebottle, chalk, towel (the cloth, Dress_Color), inchitap, sissor, iron, shower.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"

class Shopping : public eng::Behaviour {
  public:
    void Start() override;
    void Update() override;

    // Marks the nine wanted items.
    void ScaleOutTheREquiredObjects();
    // Marks one item: starts its pulse and makes it draggable.
    void ScaleObject(eng::GameObject& go);

    // The names of the nine wanted items of the current order, in marking order. Asked every frame (the
    // idle hint): the names are made again only when the order changed since the last call.
    static const std::vector<std::string>& wantedNames();
};
