// What the app draws over the scene, outside the scene graph (the simulated ads' test banners and
// full-screen ads), and the pointer filters that let those layers take taps before the game does.
// Installed on every renderer the game draws with, so screenshots show them as the window does.
#pragma once

#include "engine/backend/sdl/input_events.hpp"
#include "engine/backend/sdl/scene_renderer.hpp"
#include "engine/core/engine.hpp"

namespace app {

// Adds the app's overlay drawers to `renderer` and, in a window, their pointer filters to `events`
// (null for a screenshot, which has no input).
void installAppLayers(eng::Engine& engine, eng::sdl::SceneRenderer& renderer,
                      eng::sdl::EventTranslator* events);

}  // namespace app
