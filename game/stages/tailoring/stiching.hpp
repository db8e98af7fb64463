// The stitching stage: shows the cut dress in the ordered cloth next to the sewing machine, gives its
// hidden stitch dots the ordered thread colour and dresses the machine in the ordered thread and needle.
// The sewing itself happens at the stitching point (stichingTrigger); the machine runs through Drag
// while the dress (tag "dress") is held.
#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/media/sprite.hpp"

class stiching : public eng::Behaviour {
  public:
    std::vector<eng::GameObject*> Dresses;       // by Dress (1..4); every dress inactive in the scene
    std::vector<eng::GameObject*> design;        // by Dress_Color: the active dress's patterns, from start
    std::vector<eng::Sprite> thread_dot_Sprite;  // stitch picture by thread_color (1..12)
    std::vector<eng::Sprite> machineThread;      // machine thread picture by thread_color
    std::vector<eng::Sprite> Thread_dori;        // take-up lever picture by thread_color
    std::vector<eng::Sprite> Needle;             // machine needle picture by needle (1..6)

    void Start() override;

    // Gives every active stitch dot (tag "dots") the stitch picture of the ordered thread colour.
    void FindAllObjectsOFDots();
    // Fills design[1..12] with the first twelve children of `des`, in child order.
    void SetDesignToArray(eng::GameObject* des);
};
