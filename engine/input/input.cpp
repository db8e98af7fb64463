/*
 * Converts between screen pixels, with y growing downwards, and world units, with y growing
 * upwards, through the largest centred rectangle of the camera's aspect that fits the screen.
 */
#include "engine/input/input.hpp"

namespace eng {

Rect Camera::viewport() const {
    float w = screenSize.x;
    float h = screenSize.y;
    if (w <= 0.0f || h <= 0.0f) return {0, 0, 0, 0};
    float vw = w;
    float vh = w / aspect;
    // A 1000 by 500 screen at aspect 1.5 would need a height of 667, so the height becomes 500 and
    // the width 750, leaving 125 pixels on either side.
    if (vh > h) {
        vh = h;
        vw = h * aspect;
    }
    float x = (w - vw) * 0.5f;
    float y = (h - vh) * 0.5f;
    return {x, y, x + vw, y + vh};
}

Vec2 Camera::screenToWorld(Vec2 p) const {
    Rect v = viewport();
    float vw = v.maxX - v.minX;
    float vh = v.maxY - v.minY;
    if (vw <= 0.0f || vh <= 0.0f) return position;
    float u = (p.x - v.minX) / vw - 0.5f;
    float t = 0.5f - (p.y - v.minY) / vh;
    return {position.x + u * viewWidth(), position.y + t * viewHeight()};
}

Vec2 Camera::worldToScreen(Vec2 w) const {
    Rect v = viewport();
    float vw = v.maxX - v.minX;
    float vh = v.maxY - v.minY;
    float u = (w.x - position.x) / viewWidth() + 0.5f;
    float t = 0.5f - (w.y - position.y) / viewHeight();
    return {v.minX + u * vw, v.minY + t * vh};
}

Rect Camera::worldView() const {
    float hw = viewWidth() * 0.5f;
    float hh = viewHeight() * 0.5f;
    return {position.x - hw, position.y - hh, position.x + hw, position.y + hh};
}

}  // namespace eng
