#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "app/autoplay/autoplay.hpp"
#include "app/control/control.hpp"
#include "app/control/control_socket.hpp"
#include "app/game_setup.hpp"
#include "app/run.hpp"
#include "engine/backend/headless/headless.hpp"
#include "engine/backend/headless/replay.hpp"
#include "platform/device/log.hpp"
#include "scenes/scenes.hpp"

namespace app {

namespace {

// SIGINT and SIGTERM end a headless run as the exit dialog would, after the frame in which they came: the
// recording is finished and put in place, and the exit code says the run was interrupted (128 + signal).
volatile std::sig_atomic_t interruptedBy = 0;

extern "C" void onInterrupt(int sig) {
    interruptedBy = sig;
}

// Installs the handlers for a scope. No SA_RESTART: a read of standard input that waits returns.
class InterruptHandlers {
  public:
    InterruptHandlers() {
        interruptedBy = 0;
        struct sigaction sa {};
        sa.sa_handler = onInterrupt;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;
        ::sigaction(SIGINT, &sa, &oldInt_);
        ::sigaction(SIGTERM, &sa, &oldTerm_);
    }
    ~InterruptHandlers() {
        ::sigaction(SIGINT, &oldInt_, nullptr);
        ::sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    InterruptHandlers(const InterruptHandlers&) = delete;
    InterruptHandlers& operator=(const InterruptHandlers&) = delete;

  private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

// --control: one JSON command per line on standard input, one answer per line on standard output.
// --control-port N (without --control): the same protocol on 127.0.0.1:N, until a client says "quit".
// The game's own log lines go to standard error (the log's default), and are also collected for "state".
int controlLoop(eng::Headless& h, AdRuntime& ads, const Options& o, ControlServer* server) {
    ControlSession session(h, &ads.sims());
    platform::Log::setSink([&session](std::string_view line) { session.addLogLine(std::string(line)); });
    auto done = [&] {
        return session.quitRequested() || h.engine().device().quitRequested() || interruptedBy;
    };
    int rc = 0;
    if (o.control) {
        std::string line;
        while (!done() && std::getline(std::cin, line)) {
            if (line.empty()) continue;
            std::cout << session.handle(line) << '\n' << std::flush;
        }
    } else {
        std::fprintf(stderr, "dressmaker: control protocol on 127.0.0.1:%d\n", server->port());
        // Headless and stepped by the client: between commands the game does not advance.
        while (!done()) {
            int handled = server->poll([&](const std::string& line) { return session.handle(line); });
            if (handled == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    platform::Log::setSink(nullptr);
    return rc;
}

int replayLoop(eng::Engine& engine, const Options& o) {
    std::ifstream in(o.replay);
    if (!in) {
        std::fprintf(stderr, "dressmaker: cannot read replay '%s'\n", o.replay.c_str());
        return 2;
    }
    std::string error;
    auto rec = eng::Recording::read(in, error);
    if (!rec) {
        std::fprintf(stderr, "dressmaker: bad replay '%s': %s\n", o.replay.c_str(), error.c_str());
        return 2;
    }
    if (!engine.hasScene(rec->scene)) {
        std::fprintf(stderr, "dressmaker: the replay starts in an unknown scene '%s'\n", rec->scene.c_str());
        return 2;
    }
    engine.random().seed(rec->seed);
    // The run's stored settings, in this run's memory only.
    for (const auto& [key, value] : rec->settings) engine.settings().SetInt(key, value);
    engine.camera().screenSize = rec->screen;
    engine.loadSceneNow(rec->scene);
    eng::Replayer replay(std::move(*rec));
    while (!replay.done() && !engine.device().quitRequested()) {
        double dt = replay.beforeStep(engine);
        engine.step(dt);
    }
    const std::uint64_t hash = eng::worldHash(engine.world());
    std::printf("[%8.2fs] replay done: %zu frames, scene %s, world hash %016llx\n", engine.time(),
                replay.recording().frames.size(), engine.activeScene().c_str(),
                static_cast<unsigned long long>(hash));
    const auto& expected = replay.recording().finalHash;
    if (!expected) {
        std::fprintf(stderr,
                     "dressmaker: the replay '%s' has no final world hash (it was cut short); "
                     "it played up to where it stopped\n",
                     o.replay.c_str());
    } else if (*expected != hash) {
        std::fprintf(
            stderr,
            "dressmaker: the replay '%s' ended elsewhere: world hash %016llx, the recording's %016llx\n",
            o.replay.c_str(), static_cast<unsigned long long>(hash),
            static_cast<unsigned long long>(*expected));
        return 1;
    }
    return 0;
}

}  // namespace

int runHeadless(const Options& o) {
    // The autoplay, the control protocol (on standard input or on the port) and replays keep their
    // settings in memory and leave the player's alone.
    bool demo = o.autoplay || o.control || o.controlPort > 0 || !o.replay.empty();
    GameSetup game(o, demo ? GameSetup::Store::Memory : GameSetup::Store::PlayerFile);
    if (!game.ok()) return 2;
    return playHeadless(game, o);
}

int playHeadless(GameSetup& game, const Options& o) {
    AdRuntime& ads = game.ads();
    eng::Engine& engine = game.engine();
    const std::string& first = game.firstScene();
    eng::Headless h(engine);
    engine.onSceneLoaded([&](const std::string& name) {
        if (o.control) return;  // standard output carries only the protocol's answers
        std::printf("[%8.2fs] scene %s\n", engine.time(), name.c_str());
        std::fflush(stdout);
    });
    ads.onAdShown([&](const std::string& what) {
        if (o.control) return;
        std::printf("[%8.2fs]   ad %s\n", engine.time(), what.c_str());
        std::fflush(stdout);
    });
    if (!o.replay.empty()) return replayLoop(engine, o);

    // The control port is opened before anything else: a port in use ends the run before it touches any
    // file (an earlier recording under the same name stays as it was).
    std::unique_ptr<ControlServer> server;
    if (!o.control && o.controlPort > 0) {
        server = std::make_unique<ControlServer>(o.controlPort);
        if (!server->listening()) {
            std::fprintf(stderr, "dressmaker: %s\n", server->error().c_str());
            return 2;
        }
    }
    // The recording is written as the game goes, to a temporary name in the same folder, and renamed into
    // place when the run ends (also when interrupted), so an earlier recording of the same name is
    // replaced only by a whole new one. Opening it first says at once that a path cannot be written to.
    std::unique_ptr<eng::Recorder> recorder;
    std::ofstream out;
    const std::string partial = o.record + ".tmp" + std::to_string(::getpid());
    if (!o.record.empty()) {
        std::error_code ec;
        std::filesystem::remove(partial, ec);
        out.open(partial, std::ios::trunc | std::ios::binary);
        if (!out) {
            std::fprintf(stderr, "dressmaker: cannot write recording '%s'\n", o.record.c_str());
            return 2;
        }
        recorder =
            std::make_unique<eng::Recorder>(o.seedGiven ? o.seed : 1, first, engine.camera().screenSize);
        recorder->setSettings(engine.settings().all());
        recorder->streamTo(&out);
        h.setRecorder(recorder.get());
    }
    auto saveRecording = [&]() -> bool {
        if (!recorder) return true;
        recorder->finish(eng::worldHash(engine.world()));
        out.close();
        std::error_code ec;
        if (out.fail() || (std::filesystem::rename(partial, o.record, ec), ec)) {
            std::filesystem::remove(partial, ec);
            std::fprintf(stderr, "dressmaker: cannot write recording '%s'\n", o.record.c_str());
            return false;
        }
        return true;
    };
    InterruptHandlers interrupts;
    engine.addFrameHook([&](double) {
        if (interruptedBy) engine.device().requestQuit();
    });
    // The exit dialog's "yes": the run ends there, successfully.
    auto quitLine = [&] {
        if (interruptedBy) {
            std::printf("[%8.2fs] interrupted by %s after %.0f frames\n", engine.time(),
                        interruptedBy == SIGINT ? "SIGINT" : "SIGTERM",
                        static_cast<double>(engine.frameCount()));
            return;
        }
        std::printf("[%8.2fs] the game quit from the exit dialog after %.0f frames\n", engine.time(),
                    static_cast<double>(engine.frameCount()));
    };
    engine.loadSceneNow(first);

    int rc = 0;
    if (o.control || o.controlPort > 0) {
        rc = controlLoop(h, ads, o, server.get());
    } else if (o.autoplay) {
        autoplay::Bot bot(h);
        bot.screenCovered = [&] { return ads.fullScreenShowing(); };
        autoplay::RunSettings run;
        if (o.seconds > 0.0) run.maxSeconds = o.seconds;
        autoplay::RunResult result = autoplay::run(bot, run);
        if (result.quit) {
            quitLine();
        } else if (result.timeUp && o.seconds > 0.0) {
            // The run was asked to stop there: its job is done.
            std::printf("[%8.2fs] autoplay stopped at the time limit (--seconds %g) in %s\n", engine.time(),
                        o.seconds, engine.activeScene().c_str());
        } else if (!result.ok) {
            std::printf("[%8.2fs] autoplay stuck: %s\n", engine.time(), result.reason.c_str());
            std::fprintf(stderr, "dressmaker: autoplay stuck: %s\n", result.reason.c_str());
            rc = 1;
        } else {
            std::printf("[%8.2fs] autoplay done: back at the menu after stage 10 (%zu scenes)\n",
                        engine.time(), result.scenes.size());
        }
    } else {
        // Frame after frame until the time is up (the last frame may be shorter) or the game quits; no
        // frame runs after the one in which it asked to.
        const double limit = o.seconds > 0.0 ? o.seconds : 30.0;
        double left = limit;
        while (left > 1e-9 && !engine.device().quitRequested()) {
            const double dt = std::min(h.frameTime(), left);
            h.frameOf(dt);
            left -= dt;
        }
        if (engine.device().quitRequested())
            quitLine();
        else
            std::printf("[%8.2fs] stopped after %.0f frames\n", engine.time(),
                        static_cast<double>(engine.frameCount()));
    }
    if (interruptedBy) {
        std::fprintf(stderr, "dressmaker: interrupted by %s\n",
                     interruptedBy == SIGINT ? "SIGINT" : "SIGTERM");
        rc = 128 + interruptedBy;
    }
    if (!saveRecording() && rc == 0) rc = 1;
    if (recorder)
        std::printf("[%8.2fs] recorded %zu frames to %s, world hash %016llx\n", engine.time(),
                    recorder->recording().frames.size(), o.record.c_str(),
                    static_cast<unsigned long long>(eng::worldHash(engine.world())));
    return rc;
}

}  // namespace app
