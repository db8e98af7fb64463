// The idle hint: a hand that shows a hesitating child what to touch next.
//
// The behaviour sits on an always-active holder; its hand (`hand`, an inactive object with a picture whose
// fingertip is at the bottom centre) is shown only after the child has done nothing useful for `patience`
// seconds. The stage says what the next step is through `next`, asked every frame:
// - `touch`: the object to touch now. The hint never shows at an object that would not answer a touch:
//   it must be active and, when it has a collider, have it enabled (or be a UI button that is
//   interactable); the same holds for `bringTo`. No step (or an unusable one) hides the hand.
// - `bringTo` (optional): where to drag it. The hand then glides from `touch` to there, over and over;
//   without it the hand pulses over `touch`.
// `quiet`: the stage's own hint hands at the same places (set in the scene). While this hand shows they
// are made see-through (their alpha, which the stages never use, so their own showing and hiding goes
// on untouched), and come back as they were when it goes: the child sees one hand at a time.
// Useful action resets the wait and hides the hand: holding anything touchable (a press that reached an
// object), or progress (the step's `touch` or `bringTo` changes). A stage can also call acted().
#pragma once

#include <functional>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

class IdleHint : public eng::Behaviour {
  public:
    struct Step {
        eng::GameObject* touch = nullptr;
        eng::GameObject* bringTo = nullptr;
    };

    eng::GameObject* hand = nullptr;      // the picture shown; inactive until the child hesitates
    double patience = 3.0;                // seconds without useful action before the hand shows
    std::function<Step()> next;           // the next step, asked every frame
    std::vector<eng::GameObject*> quiet;  // the stage's own hands, out of sight while this one shows

    void Start() override;
    void Update() override;

    // The child did something useful: the wait starts again.
    void acted();
    bool showing() const { return shown_; }
    // What the shown hand points at (nothing while hidden).
    eng::GameObject* pointingAt() const;
    // Where the shown hand glides to (nothing while hidden or pulsing).
    eng::GameObject* glidingTo() const;

    // Whether a touch on `o` now reaches something that answers.
    static bool usable(const eng::GameObject* o);

    static constexpr double kGlideSeconds = 1.4;
    static constexpr float kPulse = 1.15f;

  private:
    void show(const Step& step);
    void hide();

    struct Quieted {
        eng::ObjectId object{};
        float alpha = 1.0f;  // its alpha before this hand showed
    };
    std::vector<Quieted> quieted_;  // filled at Start, so showing and hiding allocate nothing

    eng::ObjectId hand_{};
    eng::ObjectId touch_{};
    eng::ObjectId bringTo_{};
    eng::Vec3 handScale_{1, 1, 1};
    double idle_ = 0.0;
    bool shown_ = false;
};
