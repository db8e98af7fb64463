// A gentle sway: rotates its object to `zValue` degrees and back, 1 s each way, for as long as it lives.
#pragma once

#include "engine/core/behaviour.hpp"

class RotateToZaxis : public eng::Behaviour {
  public:
    float zValue = 10.0f;
    void Start() override;
};
