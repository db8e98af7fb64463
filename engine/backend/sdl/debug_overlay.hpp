// The developer's overlay (F1 in the window): collider outlines, what is under the pointer, frame time.
//
// Outlines: solid colliders green, triggers yellow, disabled colliders grey, UI buttons cyan (dim when
// not interactable). Under the pointer: the names (as parent/child paths) of every object whose sprite,
// collider or UI element covers the pointer, topmost first, next to the pointer, with its world point.
// Top left: frame time and rate, the engine's own work per frame, the scene, object and texture counts.
#pragma once

#include <string>
#include <vector>

#include "engine/backend/sdl/scene_renderer.hpp"

namespace eng::sdl {

struct FrameTiming {
    double frameMs = 0.0;      // average time between frames
    double workMs = 0.0;       // average time of step + render (before waiting for the display)
    double worstWorkMs = 0.0;  // worst of the recent frames
};

// Names of the objects covering `world`, topmost first (UI layer, then sprites, then bare colliders).
std::vector<std::string> objectsUnder(const World& world, Vec2 world_point);

class DebugOverlay {
  public:
    bool visible = false;
    void draw(const OverlayContext& ctx, const Engine& engine, const FrameTiming& timing, const ArtStats& art,
              Vec2 pointerPixels);
};

}  // namespace eng::sdl
