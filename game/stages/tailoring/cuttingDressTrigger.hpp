// The dress cutting stage's contacts: "chalk_collider" (the chalk's tip) marks every dot it passes over,
// and when the dress's last dot is marked the chalk is put away and the scissors are armed; "hand" is where
// the scissors are laid, after which they cut along the outline and the four pieces of cloth slide away.
#pragma once

#include <array>
#include <string>

#include "engine/core/behaviour.hpp"

// One piece of cloth leaving during the cut: after `wait` seconds the piece `name` moves to world (x, y).
struct DressPieceMove {
    double wait;
    const char* name;
    float x;
    float y;
};
// The cut of dress `dress` (a dress model of order::Dress): a first wait and the piece sent off to the right,
// then the pieces downwards, to the left and upwards, each after its wait; null for any other dress. The
// scene's scissors carriers are animated to these times.
const std::array<DressPieceMove, 4>* dressCutSequence(int dress);

class cuttingDressTrigger : public eng::Behaviour {
  public:
    void OnTriggerEnter(eng::GameObject& other) override;

    // Ends the marking: the chalk flies aside, the scissors and "hand" are armed, "Points" goes.
    void DisableChalk();
    // Plays the cut of the current dress: the four pieces slide off one after the other, then the next
    // button drops in.
    eng::Routine RemoveParts();
    // Moves the scene object `name` to world (x, y) at speed 4, linear.
    void MovePart(const std::string& name, float x, float y);
};
