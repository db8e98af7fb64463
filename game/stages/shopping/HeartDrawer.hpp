// A heart drawer of the shop counter's front. It plays no part in the order, but it looks like something
// to open and a child at the counter taps it while the list fills, so it answers every touch at once: it
// slides out a little towards the child, a puff of pink sparkles flies out with a soft sound, and it slides
// back. A tap while it is still out plays the answer again from where the drawer is; it always ends at rest.
#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/particles.hpp"

class HeartDrawer : public eng::Behaviour {
  public:
    eng::AudioSource* sound = nullptr;        // the soft sound of every touch
    eng::ParticleSystem* sparkles = nullptr;  // the puff out of the drawer

    void Awake() override;
    void OnMouseDown() override;
    void OnDisable() override;

    int answers() const { return answers_; }  // touches answered so far
    bool open() const { return open_; }       // out, or on its way out or back

    static constexpr float kPullOut = 0.16f;  // down the screen: towards the child
    static constexpr float kGrow = 1.06f;
    static constexpr double kOutSeconds = 0.12;
    static constexpr double kHoldSeconds = 0.3;
    static constexpr double kBackSeconds = 0.22;

  private:
    eng::Routine slideOutAndBack();
    void toRest();

    eng::Vec3 rest_{};
    eng::Vec3 restScale_{1, 1, 1};
    eng::RoutineId running_{};
    bool open_ = false;
    int answers_ = 0;
};
