#include "app/app_layers.hpp"

namespace app {

void installAppLayers(eng::Engine&, eng::sdl::SceneRenderer&, eng::sdl::EventTranslator*) {
    // The game has no layers of its own over the scene yet; each layer adds its drawer
    // (renderer.addOverlay) and, if it takes taps, its filter (events->addPointerFilter) here.
}

}  // namespace app
