#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/autoplay/autoplay.hpp"
#include "app/game_setup.hpp"
#include "app/run.hpp"
#include "engine/backend/headless/headless.hpp"
#include "platform/device/log.hpp"
#include "scenes/scenes.hpp"

namespace app {

int runHeadless(const Options& o) {
    // The autoplay is a demonstration: it keeps its settings in memory and leaves the player's alone.
    GameSetup game(o, o.autoplay ? GameSetup::Store::Memory : GameSetup::Store::PlayerFile);
    if (!game.ok()) return 2;
    return playHeadless(game, o);
}

int playHeadless(GameSetup& game, const Options& o) {
    AdRuntime& ads = game.ads();
    eng::Engine& engine = game.engine();
    const std::string& first = game.firstScene();
    eng::Headless h(engine);
    engine.onSceneLoaded([&](const std::string& name) {
        std::printf("[%8.2fs] scene %s\n", engine.time(), name.c_str());
        std::fflush(stdout);
    });
    ads.onAdShown([&](const std::string& what) {
        std::printf("[%8.2fs]   ad %s\n", engine.time(), what.c_str());
        std::fflush(stdout);
    });
    auto quitLine = [&] {
        std::printf("[%8.2fs] the game quit after %.0f frames\n", engine.time(),
                    static_cast<double>(engine.frameCount()));
    };
    engine.loadSceneNow(first);

    if (o.autoplay) {
        autoplay::Bot bot(h);
        bot.screenCovered = [&] { return ads.fullScreenShowing(); };
        autoplay::RunSettings run;
        if (o.seconds > 0.0) run.maxSeconds = o.seconds;
        autoplay::RunResult result = autoplay::run(bot, run);
        if (!result.ok) {
            std::printf("[%8.2fs] autoplay stuck: %s\n", engine.time(), result.reason.c_str());
            std::fprintf(stderr, "dressmaker: autoplay stuck: %s\n", result.reason.c_str());
            return 1;
        }
        if (result.quit) {
            quitLine();
            return 0;
        }
        std::printf("[%8.2fs] autoplay done: back at the menu after stage 10 (%zu scenes)\n", engine.time(),
                    result.scenes.size());
        return 0;
    }

    // Frame after frame until the time is up (the last frame may be shorter) or the game asks to quit.
    const double limit = o.seconds > 0.0 ? o.seconds : 30.0;
    double left = limit;
    while (left > 1e-9 && !engine.device().quitRequested()) {
        const double dt = std::min(h.frameTime(), left);
        h.frameOf(dt);
        left -= dt;
    }
    if (engine.device().quitRequested()) {
        quitLine();
        return 0;
    }
    std::printf("[%8.2fs] stopped after %.0f frames\n", engine.time(),
                static_cast<double>(engine.frameCount()));
    return 0;
}

}  // namespace app
