// The cloth cutting stage's touch points: the roll (tag "roll"), tapped to unroll the cloth, and the two
// target hands "hand (1)" and "hand (2)", where the inch tape and then the scissors are laid. Every
// trigger contact with one of them plays "note".
#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

class cuttingMouseDown : public eng::Behaviour {
  public:
    void OnMouseDown() override;
    void OnTriggerEnter(eng::GameObject& other) override;

    // 3 s after the tape is laid: arms the scissors and "hand (2)".
    eng::Routine EnableSissorCollider();
    // After the cut: clears the table and brings the next button; `scissors` is the scissors object.
    eng::Routine MoveRoll(eng::ObjectId scissors);
};
