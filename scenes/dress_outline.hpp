// The outlines of the four dress models, as the tailoring stages trace them.
//
// Each outline is a closed line a little outside the dress picture's drawn edge (dress1..dress4.svg, which
// are 3 x 4 units at scale 1 and centred on their object), so that dots laid along it sit on the cloth next
// to the dark edge instead of on it. It was traced from the union of every shape of the picture, with gaps
// narrower than half a unit closed (the space between dress 3's straps, the corners under the sleeves) so
// that a finger can follow it in one smooth stroke, and smoothed. The points are kept with the drawing code
// (tools/art/dress_outlines.py, checked against the pictures' shapes by tools/art/check.py) and reach the
// game as scenes/dress_art.gen.hpp, which tools/art/generate.py writes with the pictures.
//
// Conventions shared by every function here:
// - coordinates are the dress picture's own: x to the right, y up, origin at the picture's centre, in world
//   units at scale 1 (multiply by the dress object's scale and add its position);
// - an outline runs clockwise (down the right side first) and starts where the right side begins: the
//   point where the diagonal from the outline's bounding-box centre to its top-right corner crosses it;
// - a position along an outline is the fraction of its length from the start, 0 to 1 (wrapping around).
#pragma once

#include <array>
#include <vector>

#include "engine/core/math.hpp"

namespace scenes {

// The dots the dress cutting stage marks on dress `dress`: order::dotsOf (0 for no dress model).
int dressDotCount(int dress);

// The outline's points (about one every 0.06 units), or an empty list for a number that is no dress model
// (order::Dress).
const std::vector<eng::Vec2>& dressOutline(int dress);
// The outline's length at scale 1.
float dressOutlineLength(int dress);

// The point at position `fraction` along the outline (wrapped into 0 to 1).
eng::Vec2 dressOutlinePoint(int dress, float fraction);
// The direction of travel there, in degrees counter-clockwise from the x axis, averaged over `window`
// units of outline on either side so that it turns smoothly.
float dressOutlineHeading(int dress, float fraction, float window = 0.25f);

// `count` points spread evenly along the outline, the first at the start, placed by `scale` and `centre`;
// `inset` moves each one that far (in picture units) inwards, square to the outline.
std::vector<eng::Vec2> dressOutlineDots(int dress, int count, float scale, eng::Vec2 centre,
                                        float inset = 0.0f);

// How far inside the outline the picture's drawn edge runs (the middle of its dark line), in picture units.
inline constexpr float kDressEdgeInset = 0.13f;

// Where the four sides of the outline end, as positions: the right side ends where the diagonal to the
// bounding box's bottom-right corner crosses the outline, the hem at the bottom-left diagonal, the left
// side at the top-left diagonal, and the top back at the start (1).
std::array<float, 4> dressOutlineSides(int dress);

}  // namespace scenes
