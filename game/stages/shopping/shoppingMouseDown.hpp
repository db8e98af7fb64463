// The aisle's arrow buttons "back" and "next": while one is held the aisle "Bgs" slides towards its start
// (x 0) or its far end (x -86) and the customer walks; letting go stops both where they are.
#pragma once

#include "engine/core/behaviour.hpp"

class shoppingMouseDown : public eng::Behaviour {
  public:
    static constexpr float kAisleStart = 0.0f;
    static constexpr float kAisleEnd = -86.0f;
    static constexpr float kScrollSpeed = 6.0f;  // world units per second

    void OnMouseDown() override;
    void OnMouseUp() override;
};
