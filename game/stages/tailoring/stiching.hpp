// The stitching stage: shows the cut dress in the ordered cloth next to the sewing machine, gives its
// hidden stitch dots the ordered thread colour and dresses the machine in the ordered thread and needle.
// The sewing itself happens at the stitching point (stichingTrigger); the machine runs through Drag
// while the dress (tag "dress") is held.
//
// The seams still to sew show faintly (their stitches at a low alpha; a sewn stitch shows in full), and
// the hint hand "hand" shows what to do: it moves, again and again, from the unsewn stitch nearest to the
// needle to the needle, so the child sees which part to bring under it. It shows at the start and
// whenever the child stops (lets the dress go, or holds it still for a moment), and hides while the
// dress is being moved.
#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/media/sprite.hpp"

class stiching : public eng::Behaviour {
  public:
    std::vector<eng::GameObject*> Dresses;       // by Dress; every dress inactive in the scene
    std::vector<eng::GameObject*> design;        // by Dress_Color: the active dress's patterns, from start
    std::vector<eng::Sprite> thread_dot_Sprite;  // stitch picture by thread_color
    std::vector<eng::Sprite> machineThread;      // machine thread picture by thread_color
    std::vector<eng::Sprite> Thread_dori;        // take-up lever picture by thread_color
    std::vector<eng::Sprite> Needle;             // machine needle picture by needle

    void Start() override;
    void SayAhead(eng::ShownAhead& ahead) const override;
    void Update() override;

    // Gives every active stitch dot (tag "dots") the stitch picture of the ordered thread colour.
    void FindAllObjectsOFDots();
    // Fills design with the pattern children of `des` (order::kDressPatterns), in child order.
    void SetDesignToArray(eng::GameObject* des);

    static constexpr float kSeamToSewAlpha = 0.3f;  // how faintly a stitch still to sew shows

  private:
    void showHint();
    void hideHint();

    std::vector<eng::ObjectId> dots_;  // the active dress's stitch dots
    eng::ObjectId dress_{};
    eng::ObjectId hint_{};
    bool hintShown_ = false;
    eng::Vec3 lastDress_{};  // where the dress was at the last frame
    double still_ = 0.0;     // how long the dress has stood still (held or not)
};
