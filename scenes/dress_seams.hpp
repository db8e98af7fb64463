// The seams of the four dress models: where the stitching stage hides its stitch dots.
//
// Each dress picture (dress1..dress4, 3 x 4 units, viewBox 300 x 400) has a few seams drawn just inside
// its outline and along its inner edges: hem, side seams, bodice sides, sleeves, panels, pockets. A
// dress carries exactly the number of stitches its stage needs (order::dotsOf), spread evenly over
// the total length of its seams: each seam gets its share by length, and its dots sit at the middles of
// equal steps, so no dot lands on a seam's very end and no two seams crowd each other. Dots come seam by
// seam in a fixed order, each seam from one end to the other, which is the order a sewer would follow.
//
// The dress-cutting stage's chalk outline is a different drawing (scenes/dress_outline.*); these are the
// machine seams only.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/media/sprite.hpp"

namespace scenes {

// Stitches to sew on a dress model: order::dotsOf (0 for any other number).
int dressStitchCount(int dress);

struct SeamDot {
    eng::Vec2 at;        // in the dress picture's own units (its centre at 0, y up), at scale 1
    float angle = 0.0f;  // direction of the seam there, degrees counter-clockwise from +x
};

// The stitch dots of dress model 1..4, seam by seam, in sewing order.
std::vector<SeamDot> dressSeamDots(int dress);

// Average distance between neighbouring dots of a dress, in picture units.
float dressStitchSpacing(int dress);

// Puts the hidden stitch dots of dress model `dress` under `dressObject` (after its other children):
// objects named "dot (k)" tagged "dots", each with a hidden stitch sprite of `sprite` at `sortingOrder`,
// turned along its seam and stretched to the dress's spacing, and a small enabled trigger collider.
void addSeamDots(eng::World& world, eng::GameObject& dressObject, int dress, const eng::Sprite& sprite,
                 int sortingOrder);

// Size of the trigger box of one stitch dot, in the dress picture's units.
constexpr float kStitchDotCollider = 0.04f;

}  // namespace scenes
