// The game in a web browser: the same game as the desktop window (scenes, art, sounds, simulated ads),
// driven by the browser's animation frames instead of a loop of its own.
//
// Design note
// - The page's query parameters stand in for the command line: "seed", "autoplay", "scene" and "ads"
//   mean what --seed, --autoplay, --scene and --ads mean; "fast" lets the autoplay run as many frames as
//   fit in each of the browser's frames (for tests; the game time and so the game are the same), and
//   "bench" has it time each frame's step and print the figures at the end (bench/web_measure.mjs). An
//   unknown parameter or a bad value is ignored with one console line.
// - A played game: one frame of the window per animation frame (Window::frame), the page's input fed in
//   before the step. The player's settings live in the browser's local storage.
// - The autoplay plays as headless: exact 1/60 s frames, ads that close by themselves, settings in
//   memory; after each frame it draws and gives the browser its turn (the build keeps the call stack
//   across that turn: emscripten's asyncify), so the game can be watched.
// - The exit dialog's "yes" stops the frames; the page keeps the last picture with a "play again" button.
// - A browser may take the page's WebGL context away and give a fresh one back (page.js asks it to):
//   meanwhile the game goes on undrawn; then the window makes its renderer again and every picture anew.
// - There are no threads: art is rasterised on the frame that first draws it, sound clips are made one
//   per frame after start-up, the first ad network's events arrive on the main thread.
#include <emscripten.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "app/ad_runtime.hpp"
#include "app/app_layers.hpp"
#include "app/autoplay/autoplay.hpp"
#include "app/control/control.hpp"
#include "app/engine_services.hpp"
#include "app/game_clips.hpp"
#include "app/game_setup.hpp"
#include "app/options.hpp"
#include "app/step_timing.hpp"
#include "engine/backend/headless/headless.hpp"
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/backend/web/web_backend.hpp"
#include "platform/device/log.hpp"
#include "scenes/scenes.hpp"

namespace {

struct WebOptions {
    app::Options game;
    bool fast = false;
    bool bench = false;  // time each frame's step (bench/web_measure.mjs)
};

bool parseSeed(const std::string& s, std::uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

WebOptions optionsFromPage() {
    WebOptions w;
    app::Options& o = w.game;
    for (const auto& [name, value] : eng::web::queryParameters()) {
        if (name == "seed") {
            if (parseSeed(value, o.seed))
                o.seedGiven = true;
            else
                eng::web::consoleLine("dressmaker: ignoring seed '" + value + "' (a whole number is needed)");
        } else if (name == "autoplay") {
            o.autoplay = true;
        } else if (name == "fast") {
            w.fast = true;
        } else if (name == "bench") {
            w.bench = true;
        } else if (name == "scene") {
            o.scene = value;  // checked against the scene table below
        } else if (name == "ads") {
            if (value == "fill" || value == "nofill" || value == "fail" || value == "offline")
                o.ads = value;
            else
                eng::web::consoleLine("dressmaker: ignoring ads '" + value +
                                      "' (fill, nofill, fail or offline)");
        } else if (name == "profile") {
            if (value == "standard" || value == "kids")
                o.profile = value;
            else
                eng::web::consoleLine("dressmaker: ignoring profile '" + value + "' (standard or kids)");
        } else {
            eng::web::consoleLine("dressmaker: ignoring the unknown parameter '" + name + "'");
        }
    }
    return w;
}

// Everything the running game needs, alive from start-up until the page goes.
struct WebGame {
    WebOptions options;
    std::unique_ptr<app::GameSetup> game;
    std::unique_ptr<eng::sdl::Window> window;
    std::unique_ptr<eng::sdl::MixerAudio> audio;
    eng::web::WebDevice device;
    std::unique_ptr<app::EngineServices> services;
    std::unique_ptr<eng::Headless> driver;
    std::unique_ptr<app::ControlSession> control;
    std::vector<std::string> clipsToMake;
    eng::web::PageSize size;
    std::string lastAnswer;
    bool collectLog = false;
    bool ended = false;
};

WebGame* theGame = nullptr;

// Follows the page's size: the window (and so the canvas) is the page's CSS size, its drawable the
// device pixels, so art is rasterised at the size it is drawn on the screen.
void followPageSize(WebGame& g) {
    eng::web::PageSize now = eng::web::pageSize();
    if (now.cssWidth == g.size.cssWidth && now.cssHeight == g.size.cssHeight &&
        now.pixelRatio == g.size.pixelRatio)
        return;
    g.size = now;
    if (now.cssWidth > 0 && now.cssHeight > 0)
        SDL_SetWindowSize(g.window->sdlWindow(), now.cssWidth, now.cssHeight);
}

// One sound clip a frame after start-up, so the first play of each does not wait for it.
void makeOneClip(WebGame& g) {
    if (g.clipsToMake.empty() || !g.audio) return;
    g.audio->preload({g.clipsToMake.back()});
    g.clipsToMake.pop_back();
}

// Follows the page's WebGL context: while the browser has taken it, frames draw nothing; once it is back
// the window makes its renderer again on it. False while there is nothing to draw with.
bool followGraphics(WebGame& g) {
    switch (eng::web::takeGraphicsChange()) {
        case eng::web::GraphicsChange::Lost:
            g.window->graphicsLost();
            break;
        case eng::web::GraphicsChange::Restored:
            g.window->remakeRenderer();
            break;
        case eng::web::GraphicsChange::None:
            break;
    }
    return !g.window->graphicsAreLost();
}

void endGame(WebGame& g) {
    if (g.ended) return;
    g.ended = true;
    emscripten_cancel_main_loop();
    platform::Log::line("the game quit from the exit dialog");
    eng::web::showEnded();
}

// clang-format off
// Marks the page's timeline once the first frame is drawn (start-up figures, bench/web_measure.mjs).
EM_JS(void, dm_js_mark_first_frame, (), {
    if (typeof performance !== "undefined" && performance.mark) performance.mark("dressmaker-first-frame");
});
// clang-format on

void playFrame(void* arg) {
    WebGame& g = *static_cast<WebGame*>(arg);
    if (g.ended) return;
    followPageSize(g);
    makeOneClip(g);
    const bool first = g.window->stats().frames == 0;
    if (!g.window->frame(g.game->engine())) endGame(g);
    if (first) dm_js_mark_first_frame();
}

// clang-format off
// Waits for the browser's next animation frame, keeping the C++ call stack (asyncify).
EM_ASYNC_JS(void, dm_js_next_frame, (), {
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});
// clang-format on

int runAutoplay(WebGame& g) {
    eng::Engine& engine = g.game->engine();
    eng::Headless& h = *g.driver;
    double lastYield = emscripten_get_now();
    app::StepTiming timing;
    h.afterEachFrame([&g, &engine, &h, &lastYield, &timing] {
        if (g.options.bench) timing.note(h);
        // Draw and give the browser its turn: every frame at the normal pace, or once the frame's share
        // of real time has been used up in the fast mode.
        double now = emscripten_get_now();
        if (g.options.fast && now - lastYield < 12.0) return;
        followPageSize(g);
        eng::web::takeEvents();  // the autoplay plays alone: the page's touches wait for it to end
        if (!followGraphics(g)) {
            dm_js_next_frame();
            lastYield = emscripten_get_now();
            return;
        }
        int ww = 0;
        int wh = 0;
        int dw = 0;
        int dh = 0;
        SDL_GetWindowSize(g.window->sdlWindow(), &ww, &wh);
        SDL_GetRendererOutputSize(SDL_GetRenderer(g.window->sdlWindow()), &dw, &dh);
        engine.camera().screenSize = {static_cast<float>(dw), static_cast<float>(dh)};
        g.window->scene().setPixelDensity(ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f);
        g.window->scene().render(engine);
        SDL_RenderPresent(SDL_GetRenderer(g.window->sdlWindow()));
        dm_js_next_frame();
        lastYield = emscripten_get_now();
    });
    autoplay::Bot bot(h);
    bot.screenCovered = [&g] { return g.game->ads().fullScreenShowing(); };
    autoplay::RunResult result = autoplay::run(bot, {});
    h.afterEachFrame(nullptr);
    char line[160];
    if (result.quit) {
        std::snprintf(line, sizeof line, "[%8.2fs] the game quit from the exit dialog", engine.time());
    } else if (!result.ok) {
        std::snprintf(line, sizeof line, "[%8.2fs] autoplay stuck: %s", engine.time(), result.reason.c_str());
    } else {
        std::snprintf(line, sizeof line,
                      "[%8.2fs] autoplay done: back at the menu after stage 10 (%zu scenes)", engine.time(),
                      result.scenes.size());
    }
    eng::web::consoleLine(line);
    if (g.options.bench) {
        eng::web::consoleLine("step timing " + timing.json());
        h.afterEachFrame(nullptr);
        eng::web::consoleLine("idle step " + app::idleStepFigures(h, engine.sceneNames(), 600));
        engine.loadSceneNow("0MainScene");
    }
    // The game goes on at the menu, now for the person watching.
    emscripten_set_main_loop_arg(playFrame, &g, 0, 0);
    return result.ok ? 0 : 1;
}

}  // namespace

// The control protocol for the page's tests and tools: one JSON command in, one JSON answer out (the
// answer stays valid until the next call). The game keeps its own clock, as in the window.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dm_control(const char* line) {
    if (!theGame || !theGame->control) return "{\"ok\":false,\"error\":\"the game is not running\"}";
    theGame->collectLog = true;
    theGame->lastAnswer = theGame->control->handle(line ? line : "");
    return theGame->lastAnswer.c_str();
}

int main() {
    auto* g = new WebGame();  // lives as long as the page
    theGame = g;
    g->options = optionsFromPage();
    const app::Options& o = g->options.game;

    // The game's log lines go to the console (and to the control protocol once a test asks for them).
    platform::Log::echo(false);
    platform::Log::setSink([](std::string_view line) {
        eng::web::consoleLine(std::string(line));
        if (theGame && theGame->control && theGame->collectLog)
            theGame->control->addLogLine(std::string(line));
    });

    app::Options setup = o;
    if (!setup.scene.empty()) {
        // An unknown scene is ignored (the game starts as usual) rather than leaving a blank page.
        app::GameSetup probe(setup, app::GameSetup::Store::Memory);
        if (!probe.ok()) {
            eng::web::consoleLine("dressmaker: ignoring the unknown scene '" + setup.scene + "'");
            setup.scene.clear();
        }
    }
    // A person playing opens on the menu, as the desktop window does (Play is usable at once); the
    // autoplay opens on the loading screen, as the headless game it is compared with.
    if (setup.scene.empty() && !o.autoplay) setup.scene = scenes::firstWindowScene();
    if (o.autoplay) {
        g->game =
            std::make_unique<app::GameSetup>(setup, app::GameSetup::Store::Memory, /*headlessAds=*/true);
    } else {
        g->game =
            std::make_unique<app::GameSetup>(setup, app::GameSetup::Store::PlayerFile, /*headlessAds=*/false,
                                             std::make_shared<eng::web::WebStorage>());
    }
    eng::Engine& engine = g->game->engine();

    g->size = eng::web::pageSize();
    eng::sdl::WindowConfig config;
    config.width = g->size.cssWidth > 0 ? g->size.cssWidth : 1200;
    config.height = g->size.cssHeight > 0 ? g->size.cssHeight : 800;
    config.vsync = false;          // the browser's animation frames pace the game
    config.backgroundArt = false;  // no threads
    // Spreading a scene's first frame over a few frames measured no gain in the browser (the stages'
    // entries 67 to 150 ms with it, 50 to 150 ms without), and the page would rely on an undrawn
    // animation frame keeping the canvas as it was: the page draws each first frame whole, whatever
    // the window's default.
    config.spreadEntries = false;
    config.artDir = "/assets/art";
    g->window = std::make_unique<eng::sdl::Window>(config);
    if (!g->window->ok()) {
        eng::web::consoleLine("dressmaker: no canvas to draw on (WebGL unavailable?)");
        eng::web::showEnded();
        return 1;
    }
    // Measuring the step (bench): sound goes to the engine's silent device, as in the native figure.
    if (!g->options.bench) {
        g->audio = std::make_unique<eng::sdl::MixerAudio>(app::gameClips());
        g->clipsToMake = app::gameClipNames();
    }
    g->services = std::make_unique<app::EngineServices>(engine, g->audio.get(), &g->device);
    app::installAppLayers(engine, g->window->scene(), &g->window->events(), &g->game->ads());
    g->driver = std::make_unique<eng::Headless>(engine);
    g->control = std::make_unique<app::ControlSession>(*g->driver, &g->game->ads().sims(),
                                                       app::ControlSession::Clock::RealTime);
    g->window->beforeStep([g](eng::Engine& e) {
        eng::web::feedPageInput(g->window->events(), e.input());
        followGraphics(*g);
    });

    // The same progress lines as the headless run prints.
    engine.onSceneLoaded([&engine](const std::string& name) {
        char line[200];
        std::snprintf(line, sizeof line, "[%8.2fs] scene %s", engine.time(), name.c_str());
        eng::web::consoleLine(line);
    });
    g->game->ads().onAdShown([&engine](const std::string& what) {
        char line[240];
        std::snprintf(line, sizeof line, "[%8.2fs]   ad %s", engine.time(), what.c_str());
        eng::web::consoleLine(line);
    });
    g->game->start();

    if (o.autoplay) return runAutoplay(*g);
    emscripten_set_main_loop_arg(playFrame, g, 0, 0);
    return 0;
}
