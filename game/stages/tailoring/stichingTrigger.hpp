// The stitching point under the machine's needle. Every stitch dot that passes it is sewn once (shown,
// counted, its collider off); the dress's last stitch ends the stage: the machine lifts away, the dress
// leaves the finger, turns a quarter turn and moves aside, and the next button drops in.
#pragma once

#include "engine/core/behaviour.hpp"

class stichingTrigger : public eng::Behaviour {
  public:
    void OnTriggerEnter(eng::GameObject& other) override;
    // Ends the stage.
    void MoveMachineUp();
};
