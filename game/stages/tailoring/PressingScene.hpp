// The pressing stage: spray the cloth with the chosen shower, then iron the wet spots. This script hides
// the spots when the scene is made and sets the stage up from the order; each spot's `pressingTrigger`
// counts the spots sprayed and ironed and moves the stage on.
#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/media/particles.hpp"
#include "engine/media/sprite.hpp"

class PressingScene : public eng::Behaviour {
  public:
    // Indexed directly by the order's values (entries below each range stay empty).
    std::vector<eng::Sprite> ironSprite;     // by iron: the picture of "Main_iron"
    std::vector<eng::Sprite> clothesSprite;  // by Dress_Color: the picture of "Main_cloth"
    std::vector<eng::GameObject*> shower;    // by shower: the spray bottles, inactive in the scene
    // The water spray; made a child of the shower when the stage starts. Drag plays and stops it
    // while the shower is held.
    eng::ParticleSystem* showrParticle = nullptr;

    void Awake() override;
    void Start() override;
    void SayAhead(eng::ShownAhead& ahead) const override;
};
