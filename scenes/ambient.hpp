// Small pieces that keep a scene's picture alive, shared by the scene builders: blinking customers and
// swaying decorations.
#pragma once

#include <string>

#include "engine/core/engine.hpp"

namespace scenes {

// Lets a customer figure blink: its closed-eyes picture ("customerN_closed", the same size and place as
// the figure's "customerN") is drawn over it as a child with the figure's sorting order (a later object
// of the same order is drawn on top, so whatever the scene puts in front of the figure stays in front),
// and `closeEyes` on the figure shows and hides it. It shows only while the figure itself is shown.
void addBlink(eng::World& w, eng::GameObject& figure, int customer, eng::Vec2 size, int order);

// The decorations of the art catalog, each with its picture size.
enum class Decoration { flower, star, balloon, spool };

// A decoration that sways between `swing` degrees either side of upright (it starts at -swing and swings
// to +swing and back, 1 s each way).
eng::GameObject& addDecoration(eng::World& w, Decoration kind, eng::GameObject* parent, eng::Vec3 at,
                               float swing, int order, float scale = 1.0f);

}  // namespace scenes
