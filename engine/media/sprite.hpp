// Sprites and the sprite renderer.
//
// A sprite names a picture and its size in world units at scale 1. The picture is "kind" or "kind#N"
// (kind N of a paletted SVG, see assets/art); the engine core only carries the name, the backends draw it.
#pragma once

#include <string>

#include "engine/core/object.hpp"

namespace eng {

struct Sprite {
    std::string image;
    Vec2 size{1.0f, 1.0f};
    bool empty() const { return image.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

// Draws a sprite at its object's transform. `enabled` is "shown": a hidden sprite is not drawn.
// Higher sorting orders draw on top; at equal order, nearer z (smaller) draws on top, then later objects.
class SpriteRenderer : public Component {
  public:
    Sprite sprite;
    int sortingOrder = 0;
    Color color{};
    bool flipX = false;

    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite s, int order = 0) : sprite(std::move(s)), sortingOrder(order) {}
};

}  // namespace eng
