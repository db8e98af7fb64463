// The device's back key in a stage: loads the scene named in the button's settings, once per visit.
#pragma once

#include <string>

#include "engine/core/behaviour.hpp"

class BackButton : public eng::Behaviour {
  public:
    std::string goToScene = "0MainScene";
    bool stop = false;

    void Start() override;
    void Update() override;
};
