#include <cstdio>

#include "app/run.hpp"
#include "engine/backend/headless/headless.hpp"
#include "platform/device/log.hpp"
#include "scenes/scenes.hpp"

namespace app {

int runHeadless(const Options& o) {
    eng::Engine engine;
    platform::Settings settings(platform::Settings::defaultFile());
    engine.setSettings(&settings);
    engine.random().seed(o.seedGiven ? o.seed : 1);
    scenes::registerAll(engine);
    std::string first = o.scene.empty() ? scenes::firstScene() : o.scene;
    if (!engine.hasScene(first)) {
        std::fprintf(stderr, "dressmaker: no scene named '%s'\n", first.c_str());
        return 2;
    }
    eng::Headless h(engine);
    engine.onSceneLoaded([&](const std::string& name) {
        std::printf("[%8.2fs] scene %s\n", engine.time(), name.c_str());
        std::fflush(stdout);
    });
    engine.loadSceneNow(first);
    double limit = o.seconds > 0.0 ? o.seconds : 30.0;
    h.run(limit);
    std::printf("[%8.2fs] stopped after %.0f frames\n", engine.time(), static_cast<double>(engine.frameCount()));
    return 0;
}

}  // namespace app
