// The native peer of the browser build's frame-step figure: the autoplay plays the game headless, as the
// page's `?autoplay&fast&bench` does, and the real time of each frame's Engine::step is printed per scene
// as one line of JSON ("step timing {...}"). Both play the same seed, so they step the same frames.
//
//   build/release/bench/bench_web_peer [SEED]
#include <cstdio>
#include <cstdlib>

#include "app/autoplay/autoplay.hpp"
#include "app/game_setup.hpp"
#include "app/step_timing.hpp"
#include "engine/backend/headless/headless.hpp"
#include "platform/device/log.hpp"

int main(int argc, char** argv) {
    app::Options o;
    o.seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 5;
    o.seedGiven = true;
    o.autoplay = true;
    platform::Log::capture(true);  // quiet: only the figures are printed
    app::GameSetup game(o, app::GameSetup::Store::Memory);
    eng::Headless h(game.engine());
    app::StepTiming timing;
    h.afterEachFrame([&] { timing.note(h); });
    game.start();
    autoplay::Bot bot(h);
    bot.screenCovered = [&] { return game.ads().fullScreenShowing(); };
    autoplay::RunResult result = autoplay::run(bot, {});
    std::printf("step timing %s\n", timing.json().c_str());
    h.afterEachFrame(nullptr);
    std::printf("idle step %s\n", app::idleStepFigures(h, game.engine().sceneNames(), 600).c_str());
    return result.ok ? 0 : 1;
}
