// The sign that the iron is getting ready while the sprayed cloth soaks (the wait between the third
// sprayed spot and the iron being armed). Without it nothing moves on the table for those seconds, and a
// child does not know whether the game is still going. While the sign runs, a warm glow behind the iron
// grows from faint to full over the soak (it fills up as the wait runs out) and small puffs of steam rise
// from the iron; when the iron is armed the glow goes out and the puffs stop, and the iron's own pulse
// takes over.
#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/media/particles.hpp"

class IronWarmUp : public eng::Behaviour {
  public:
    eng::GameObject* glow = nullptr;       // a sprite, hidden until the soak
    eng::ParticleSystem* puffs = nullptr;  // steam rising from the iron's top
    float fullGlow = 0.9f;                 // the glow's alpha at the end of the soak

    void Awake() override;
    void OnDisable() override;
    // The soak begins and lasts `seconds`; the glow fills over that time.
    void begin(double seconds);
    // The iron is armed.
    void end();
    bool showing() const { return showing_; }

    static constexpr float kFaintGlow = 0.3f;

  private:
    bool showing_ = false;
};
