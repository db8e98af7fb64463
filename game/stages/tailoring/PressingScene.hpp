// The pressing stage: spray the cloth with the chosen shower, then iron the wet spots.
#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/media/particles.hpp"

class PressingScene : public eng::Behaviour {
public:
    // The water spray; made a child of the shower when the stage starts. Drag plays and stops it
    // while the shower is held.
    eng::ParticleSystem* showrParticle = nullptr;
};
