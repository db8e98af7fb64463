// The answer of a thing whose use has no sound of its own (the chalk, which only follows the finger): a
// press on it plays a soft sound (the AudioSource of the object named `sound`) and gives a small pop of
// its size, so that even a quick tap that moves nothing is answered at once.
#pragma once

#include <string>

#include "engine/core/behaviour.hpp"

class TouchAnswer : public eng::Behaviour {
  public:
    std::string sound;  // the object whose AudioSource plays

    void OnMouseDown() override;
    void OnDisable() override;

    int answers() const { return answers_; }

    static constexpr float kPop = 1.12f;
    static constexpr double kPopLeg = 0.08;

  private:
    eng::Routine pop();

    eng::Vec3 rest_{1, 1, 1};
    bool popping_ = false;
    int answers_ = 0;
};
