// The idle hint's step for a stage where the child traces a line of dots: the chalk's tip over the
// dress's outline, or the dress's seams under the needle.
//
// The hand shows the held thing's way to the next stretch of dots still to do: from the nearest one, along
// the line in its order for as long as a straight move passes over every dot still to do on the way (so
// one drag that follows the hand does the whole stretch). Where the marking point is not yet at the line,
// it shows the way to the nearest dot first. `aim` is an empty object of the scene moved to where the held
// thing's middle must go; the hand glides from the held thing to it.
#pragma once

#include <vector>

#include "engine/core/object.hpp"
#include "game/flow/IdleHint.hpp"

namespace scenes {

struct TraceHint {
    eng::GameObject* held = nullptr;     // what the child drags (the chalk, the dress)
    eng::GameObject* marker = nullptr;   // where dots are done: the chalk's tip, the stitching point
    eng::GameObject* aim = nullptr;      // the empty object placed as the hand's goal
    std::vector<eng::GameObject*> dots;  // the line, in its order; a dot is still to do while it answers
    bool markerMovesWithHeld = true;     // the chalk carries its tip; the dress carries its dots
    float reach = 0.25f;                 // how far off the straight way a dot is still passed over
    float longest = 3.0f;                // the longest stretch shown at once (world units)

    // The step to show now: `held` to `aim`, or nothing when every dot is done (or `held` cannot be
    // used).
    IdleHint::Step step();
};

}  // namespace scenes
