// The belt's moving surface. The belt carrier "conveyed-belt" is invisible and runs far out of view, so
// the belt picture stands still and its stripes follow the carrier: each frame they shift by as much as
// the carrier has moved, wrapped to one stripe period around where the scene put them. So the belt is
// seen to run while it carries the items, and to stand while an item waits at the till.
#pragma once

#include "engine/core/behaviour.hpp"

class BeltStripes : public eng::Behaviour {
  public:
    eng::GameObject* carrier = nullptr;  // set in the scene: "conveyed-belt"
    float period = 0.5f;                 // distance between two stripes, world units

    void Start() override;
    void Update() override;

  private:
    float carrierStart_ = 0.0f;
    eng::Vec3 home_{};
};
