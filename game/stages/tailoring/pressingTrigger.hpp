// One water spot of the pressing stage (tag "water"): counts once when the shower sprays it and once
// when the iron passes over it; the third spot of each phase moves the stage on.
#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

class pressingTrigger : public eng::Behaviour {
  public:
    void OnTriggerEnter(eng::GameObject& other) override;

    // 4 s after the third spot is sprayed: puts the shower away and arms the iron and the spots again.
    eng::Routine EnableIron(eng::ObjectId shower);
    // 7 s after the third spot is ironed: ends the stage.
    eng::Routine NextScene(eng::ObjectId iron);
};
