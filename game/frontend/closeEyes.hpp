// Blinking: shows and hides a closed-eyes picture over a figure's face in an irregular 5.7 s rhythm.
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
