// The cloth cutting stage: sets the stage up from the order, unrolls the cloth when the roll is tapped
// and then arms the inch tape. The roll and the two target hands carry `cuttingMouseDown`, which takes the
// stage on from there.
#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"

class cuttingclothes : public eng::Behaviour {
  public:
    // Indexed directly by the order's values (entries below each range stay empty).
    std::vector<eng::GameObject*> ClothRolls;  // by Dress_Color: the roll, with its unrolling animator
    std::vector<eng::GameObject*> Clothes;     // by Dress_Color: the unrolled cloth, with its animator
    std::vector<eng::GameObject*> Inchitap;    // by inchitap: the inch tapes
    std::vector<eng::GameObject*> sissors;     // by sissor: the scissors pictures

    cuttingclothes();

    void Start() override;
    void SayAhead(eng::ShownAhead& ahead) const override;
    // Starts the unrolling of roll and cloth `number` and ends it 2.2 s later.
    void PlayRollclothAnimation(int number);
    // Ends the unrolling: shows the cutting line and arms the inch tape.
    void StopAniamton();
};
