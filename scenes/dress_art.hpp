// The geometry of the four dress models as their drawing code gives it (tools/art/dresses.py and
// tools/art/dress_outlines.py), for the tailoring stages' scene builders: the traced outline the dress
// cutting stage lays its dots along, the machine seams the stitching stage sews, and the dots of each.
//
// The data is generated (scenes/dress_art.gen.hpp, by tools/art/generate.py with the dress pictures), so
// the pictures, the outlines, the seams and the counts cannot drift apart; tools/check.sh fails when the
// checked-in file differs from what the drawing code writes. These are the types it is written in; the
// geometry over them is in scenes/dress_outline.* and scenes/dress_seams.*.
#pragma once

#include <span>

#include "engine/core/math.hpp"

namespace scenes {

// A point in a dress picture's viewBox pixels (300 x 400, y down).
struct DressArtPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// One piece of a seam: a line, a quadratic or cubic curve from the current point, or an elliptic arc.
struct DressSeamPiece {
    enum Kind { Line, Quad, Cubic, Arc } kind = Line;
    // Line: a = end. Quad: a = control, b = end. Cubic: a, b = controls, c = end. Arc: centre a, radii
    // (b.x, b.y), turned by c.x degrees, from angle c.y to angle `to` (degrees, in the y-down frame).
    DressArtPoint a{}, b{}, c{};
    float to = 0.0f;
};

// A seam: its pieces from `start` (an arc seam starts on its ellipse; its `start` is not used).
struct DressSeam {
    DressArtPoint start{};
    std::span<const DressSeamPiece> pieces;
};

struct DressArt {
    // Clockwise from where the diagonal to the top-right corner crosses it, in picture units (3 x 4 at
    // scale 1, the picture's centre at 0, y up), a point about every 0.06 units.
    std::span<const eng::Vec2> outline;
    std::span<const DressSeam> seams;  // in sewing order
    int dots = 0;                      // marked along the outline, and sewn along the seams
};

}  // namespace scenes
