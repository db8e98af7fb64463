// The window run and the offscreen screenshot: the game over the SDL backend.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/app_layers.hpp"
#include "app/autoplay/autoplay.hpp"
#include "app/control/control.hpp"
#include "app/control/control_socket.hpp"
#include "app/engine_services.hpp"
#include "app/game_clips.hpp"
#include "app/game_setup.hpp"
#include "app/run.hpp"
#include "engine/backend/headless/headless.hpp"
#include "engine/backend/sdl/sdl_backend.hpp"
#include "platform/device/log.hpp"
#include "scenes/scenes.hpp"

namespace app {

namespace {

// The game cannot be shown without its art: a missing art folder is a set-up error, said once, rather
// than a game of empty placeholders (or a screenshot of them) that ends as if all was well.
// An art folder without a single SVG file is no art either.
bool artFound() {
    const std::string dir = eng::sdl::assetDirectory();
    const std::filesystem::path art = std::filesystem::path(dir) / "art";
    const char* env = std::getenv("DRESSMAKER_ASSETS");
    const char* named = env && *env ? " (DRESSMAKER_ASSETS)" : "";
    std::error_code ec;
    if (!std::filesystem::is_directory(art, ec)) {
        std::fprintf(stderr, "dressmaker: no art folder in the assets folder '%s'%s\n", dir.c_str(), named);
        return false;
    }
    for (std::filesystem::directory_iterator it(art, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".svg" && it->is_regular_file(ec)) return true;
    std::fprintf(stderr, "dressmaker: the art folder '%s' holds no SVG file%s\n", art.string().c_str(),
                 named);
    return false;
}

int windowGame(const Options& options) {
    if (!artFound()) return 2;
    Options o = options;
    if (o.scene.empty()) o.scene = scenes::firstWindowScene();
    GameSetup game(o, GameSetup::Store::PlayerFile, /*headlessAds=*/false);
    if (!game.ok()) return 2;
    eng::sdl::WindowConfig config;
    config.width = o.width;
    config.height = o.height;
    config.fullscreen = o.fullscreen;
    eng::sdl::Window window(config);
    if (!window.ok()) return -1;

    eng::Engine& engine = game.engine();
    eng::sdl::MixerAudio audio(gameClips());
    // The sounds are made a second in: the first scene's pictures (and, from the loading screen, the
    // menu's) are being made before that, the start's highest memory, and the music's making (its
    // samples beside its result, 6 MB) would come on top. The menu's music asked sooner (the game opened
    // on the menu) starts the making at once.
    audio.preloadInBackground(gameClipNames(), 1.0);
    // A build without threads makes the clips a few milliseconds a frame (with threads: nothing to do).
    engine.addFrameHook([&audio](double) { audio.pumpPreload(0.004); });
    // Minimised or hidden, the game stands still (the window holds it): so does its sound.
    window.onAway([&audio](bool away) { audio.hold(away); });
    eng::sdl::SdlDevice device;
    EngineServices services(engine, &audio, &device);
    installAppLayers(engine, window.scene(), &window.events(), &game.ads());
    installArtPrefetch(engine, window.scene());

    // --control-port: a test drives the real window while a person watches. Commands are answered
    // between frames; the game keeps its own clock (input takes effect at the next frame).
    std::unique_ptr<ControlServer> server;
    eng::Headless driver(engine);
    ControlSession session(driver, &game.ads().sims(), ControlSession::Clock::RealTime);
    if (o.controlPort > 0) {
        server = std::make_unique<ControlServer>(o.controlPort);
        if (!server->listening()) {
            std::fprintf(stderr, "dressmaker: %s\n", server->error().c_str());
            return 2;
        }
        platform::Log::setSink([&session](std::string_view line) { session.addLogLine(std::string(line)); });
        engine.addFrameHook([&](double) {
            server->poll([&](const std::string& line) { return session.handle(line); });
            if (session.quitRequested()) engine.device().requestQuit();
        });
    }

    game.start();
    window.run(engine, o.seconds);
    platform::Log::setSink(nullptr);

    const eng::sdl::LoopStats& s = window.stats();
    eng::sdl::ArtStats art = window.scene().art().stats();
    char line[256];
    std::snprintf(
        line, sizeof line,
        "window: %llu frames (%llu drawn), %.1f ms apart, work %.2f ms average, %.1f ms worst, present "
        "%.2f ms; art %zu textures %.1f MB, %zu rasterised",
        static_cast<unsigned long long>(s.frames), static_cast<unsigned long long>(s.presented),
        s.averageFrameMs, s.averageWorkMs, s.worstWorkMs, s.averagePresentMs, art.textures,
        static_cast<double>(art.bytes) / (1024.0 * 1024.0), art.rasterisations);
    platform::Log::line(line);
    return 0;
}

int screenshot(const Options& o) {
    if (!artFound()) return 2;
    GameSetup game(o, GameSetup::Store::Memory);
    if (!game.ok()) return 2;
    eng::Engine& engine = game.engine();
    eng::sdl::Offscreen shot(o.width, o.height);
    if (!shot.ok()) {
        std::fprintf(stderr, "dressmaker: cannot draw a %dx%d picture (%s)\n", o.width, o.height,
                     SDL_GetError());
        return 2;
    }
    auto cannotWrite = [&] {
        std::fprintf(stderr, "dressmaker: cannot write screenshot '%s'\n", o.screenshot.c_str());
        return 2;
    };
    installAppLayers(engine, shot.scene(), nullptr, &game.ads());
    // The scene sees the screenshot's size from the start, as it would see its window.
    engine.camera().screenSize = {static_cast<float>(o.width), static_cast<float>(o.height)};
    game.start();
    eng::Headless h(engine);
    if (o.autoplay) {
        // A picture from the middle of a played game: the autoplay plays, and the frame that reaches
        // --at is drawn (the game goes on to its end, which takes a fraction of a second).
        // --at counts the run's time as a person watches it: a full-screen ad stops the game's clock,
        // not this one, so an ad can be pictured too.
        bool taken = false;
        bool saved = false;
        double watched = 0.0;
        engine.addFrameHook([&](double dt) {
            watched += dt;
            if (taken || watched + 1e-9 < o.at) return;
            taken = true;
            shot.render(engine);
            saved = shot.savePng(o.screenshot);
        });
        autoplay::Bot bot(h);
        bot.screenCovered = [&] { return game.ads().fullScreenShowing(); };
        autoplay::run(bot, {});
        if (!taken) {
            std::fprintf(stderr, "dressmaker: the game ended at %.2f s, before --at\n", engine.time());
            return 1;
        }
        if (!saved) return cannotWrite();
        std::printf("wrote %s (%dx%d, autoplay at %.2f s)\n", o.screenshot.c_str(), o.width, o.height, o.at);
        return 0;
    }
    h.run(o.at);
    shot.render(engine);
    if (!shot.savePng(o.screenshot)) return cannotWrite();
    std::printf("wrote %s (%dx%d, scene %s at %.2f s)\n", o.screenshot.c_str(), o.width, o.height,
                engine.activeScene().c_str(), engine.time());
    return 0;
}

}  // namespace

int runWindow(const Options& o) {
    int rc = windowGame(o);
    // Everything SDL made is gone by now; this also closes SDL's session bus connection.
    SDL_Quit();
    return rc;
}

int runScreenshot(const Options& o) {
    int rc = screenshot(o);
    SDL_Quit();
    return rc;
}

}  // namespace app
