// The next buttons: a tap stores the stage to go to and opens the loading screen.
#pragma once

#include "engine/core/behaviour.hpp"

class nextSceneScript : public eng::Behaviour {
  public:
    nextSceneScript();
    // Bound to the tap of a next button; the button passes the stage number.
    void OnClickNextButtoN(int sceneNumber);
};
