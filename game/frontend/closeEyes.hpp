// Blinking: shows and hides a closed-eyes picture over a figure's face in an irregular 5.7 s rhythm:
// open 1 s, closed 0.5 s, open 1 s, closed 0.2 s, open 2 s, closed 1 s, then a fresh cycle.
//
// When the object carrying the script has a sprite of its own (the figure), the closed eyes show only
// while that sprite is shown, so a hidden figure never blinks a face into an empty spot.
#pragma once

#include "engine/core/behaviour.hpp"

class closeEyes : public eng::Behaviour {
  public:
    eng::GameObject* closeEye = nullptr;

    closeEyes();
    void Start() override;
    eng::Routine CloseEyesAnimation();

  private:
    void setClosed(bool closed);
};
