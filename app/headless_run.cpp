#include <cstdio>

#include "app/game_setup.hpp"
#include "app/run.hpp"
#include "engine/backend/headless/headless.hpp"
#include "platform/device/log.hpp"
#include "scenes/scenes.hpp"

namespace app {

int runHeadless(const Options& o) {
    GameSetup game(o);
    if (!game.ok()) return 2;
    eng::Engine& engine = game.engine();
    const std::string& first = game.firstScene();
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
