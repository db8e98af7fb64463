// What the app draws over the scene, outside the scene graph (the simulated ads' test banners and
// full-screen ads), and the pointer filters that let those layers take taps before the game does.
// Installed on every renderer the game draws with, so screenshots show them as the window does.
#pragma once

#include "app/ad_runtime.hpp"
#include "engine/backend/sdl/input_events.hpp"
#include "engine/backend/sdl/scene_renderer.hpp"
#include "engine/core/engine.hpp"

namespace app {

// Adds the app's overlay drawers to `renderer` and, in a window, their pointer filters to `events`
// (null for a screenshot, which has no input).
class AdRuntime;

// Draws the simulated ads over the game (clearly marked test ads) and, while a full-screen ad is up,
// keeps the pointer from the game; a tap on the ad's close control closes it. `events` may be null
// (screenshots), `ads` too (nothing to draw).
void installAppLayers(eng::Engine& engine, eng::sdl::SceneRenderer& renderer,
                      eng::sdl::EventTranslator* events, AdRuntime* ads);

// In a window: the art of the scene that comes after the open one is asked for in the background at the
// sizes it will be drawn at, so that it is ready when that scene opens: the loading screen's next scene
// half a second into the loading screen (its opening frames draw nothing else), the loading screen as
// any other scene opens.
void installArtPrefetch(eng::Engine& engine, eng::sdl::SceneRenderer& renderer);

}  // namespace app
