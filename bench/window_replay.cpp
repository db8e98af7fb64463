// The game in a real window, frame by frame, replaying recorded autoplayed games: each scene's frame
// times (median, 99th percentile, worst, and the worst of its entry), the process's memory at each
// return to the menu and at its peak, and heap allocations per frame including the drawing.
//
// How it measures
// - Recording: a forked child (so the window run below starts from the game's initial static state, as
//   a fresh process does) plays --games whole games with the autoplay, headless, in the game as
//   app::GameSetup makes it for a headless run (settings in memory, the seed, the simulated ad networks
//   advanced on the main thread every frame, full-screen test ads closing themselves), with its camera
//   at the window's size, and records every input with its frame (eng::Recorder).
// - Replay: this process opens the game's window (eng::sdl::Window at --size, the same renderer the
//   game gets) and replays the recording frame by frame through Window::frame with the recorded frame
//   times: poll events, step, draw (with the app's ad overlay), present, then waits for the next 60th
//   of a second as the game's loop does. A frame's time is its whole cost: step, drawing and presenting
//   (with Mesa's llvmpipe under Xvfb, the GL rasterising too; presenting waits for vsync where it
//   holds). Median and 99th percentile are of the frames drawn and presented; a frame that looked like
//   the last one shown is neither (it costs the step and the look-ups), and the share of drawn frames
//   is shown. The simulated networks run as in the headless game (advanced on the main thread, the
//   first network's thread waited for every frame). The world hash at the end is checked against the
//   recording's: a replay that ends elsewhere says so and exits with 1 (the networks' events reach the
//   game at the same frames in both, as the first network's thread is waited for every frame; the
//   autoplay's own choices come from a generator of its own, so the recording is the whole game).
// - The frame in which a scene loads draws that scene for the first time: it is the scene's first
//   frame. "Entry" is a visit's first 30 frames (half a second): the worst of them, over all visits, is
//   set against the scene's median frame. The replay's very first frames (the process starting: the
//   window's first present, the GL driver's warm-up) are start-up, not a scene's entry: they are shown
//   on a line of their own.
// - Memory: VmRSS when the menu has been up 3 s after each game (game 1 is the start-up visit, then one
//   per game played), with malloc's heap in use, the art cache and the text cache at the same moments,
//   and VmHWM (peak) at the end.
// - Allocations: operator new on the main thread during Window::frame (bench/alloc_counter.hpp), from
//   1 s after a scene's load; SDL and Mesa allocate with malloc, which is not seen.
// - Sound goes to a silent device. With --sound the game's clips are made and held as the game makes
//   them (eng::sdl::MixerAudio on SDL's audio driver, SDL_AUDIODRIVER=dummy: made in the background,
//   the menu's music started at once), so the memory figures include the sound; the replay itself stays
//   silent (a real clip's length decides whether a source is playing, and the recording had none).
//
// - --fast: no vsync and no wait between frames, for many games in little time (memory over 20 games);
//   frame times then are not a player's.
//
//   DISPLAY=... build/release/bench/bench_window_replay [--size WxH] [--games N] [--seed N] [--csv FILE]
//                                                       [--fast] [--trace-allocs] [--smaps-at-peak FILE]
//                                                       [--sound]
// --trace-allocs writes the call stack of every steady frame's allocation to standard error, by scene.
// --smaps-at-peak keeps a copy of /proc/self/smaps taken at the highest resident size after a frame.
// --shots DIR saves the output after each of the first ten frames of the second and third visits (a frame
// not presented: what is drawn so far, which the window does not show), and the first two frames
// presented in every visit of the first game.
// --whole-entries draws each scene's first frame whole in one frame, as the tree before did, instead of
// band by band (WindowConfig::spreadEntries, the game's default).
// bench/measure_replay.sh runs it under Xvfb at 1200x800, 2560x1440 and 3840x2160 with the bare SDL
// program beside it.
#include <SDL_image.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_layers.hpp"
#include "app/autoplay/autoplay.hpp"
#include "app/autoplay/bot.hpp"
#include "app/game_clips.hpp"
#include "app/game_setup.hpp"
#include "bench/alloc_counter.hpp"
#include "engine/backend/headless/headless.hpp"
#include "engine/backend/headless/replay.hpp"
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/media/audio.hpp"
#include "platform/device/log.hpp"
#include "scenes/scenes.hpp"

namespace {

struct Options {
    int width = 1200;
    int height = 800;
    int games = 1;
    std::uint64_t seed = 1;
    std::string csv;
    bool fast = false;
    bool traceAllocs = false;
    std::string smapsAtPeak;  // a copy of /proc/self/smaps at the highest resident size
    bool sound = false;       // the game's clips made and held by a mixer (not heard by the replay)
    std::string shots;        // a folder for the output of the first frames of the second and third visits
    bool spreadEntries = true;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--size" && (v = value())) {
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 320 || o.height < 240)
                return false;
        } else if (a == "--games" && (v = value())) {
            o.games = std::max(1, std::atoi(v));
        } else if (a == "--seed" && (v = value())) {
            o.seed = std::strtoull(v, nullptr, 10);
        } else if (a == "--csv" && (v = value())) {
            o.csv = v;
        } else if (a == "--fast") {
            o.fast = true;
        } else if (a == "--trace-allocs") {
            o.traceAllocs = true;
        } else if (a == "--smaps-at-peak" && (v = value())) {
            o.smapsAtPeak = v;
        } else if (a == "--sound") {
            o.sound = true;
        } else if (a == "--whole-entries") {
            o.spreadEntries = false;
        } else if (a == "--shots" && (v = value())) {
            o.shots = v;
        } else {
            std::fprintf(
                stderr,
                "usage: bench_window_replay [--size WxH] [--games N] [--seed N] [--csv FILE] [--fast] "
                "[--trace-allocs] [--smaps-at-peak FILE] [--sound] [--shots DIR] [--whole-entries]\n");
            return false;
        }
    }
    return true;
}

// The output as it stands after a frame, to DIR/visitV-frameF-presented.png or, for a frame not presented
// (the window still shows the one before), -not-presented.png (what is drawn so far, unseen).
void saveOutput(SDL_Renderer* r, const std::string& dir, std::size_t visit, int frame, bool presented) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0) {
        char name[64];
        std::snprintf(name, sizeof name, "/visit%zu-frame%02d-%s.png", visit, frame,
                      presented ? "presented" : "not-presented");
        IMG_SavePNG(s, (dir + name).c_str());
    }
    SDL_FreeSurface(s);
}

class SilentAudio : public eng::AudioDevice {
  public:
    void play(std::uint64_t, const std::string&, bool, float) override {}
    void stop(std::uint64_t) override {}
};

app::Options gameOptions(std::uint64_t seed) {
    app::Options o;
    o.seed = seed;
    o.seedGiven = true;
    return o;
}

// Resident and peak resident memory of this process in MB, from /proc/self/status.
// Resident memory in MB from /proc/self/statm, read without allocating (after every frame).
double residentMb() {
    char buf[128];
    const int fd = open("/proc/self/statm", O_RDONLY);
    if (fd < 0) return 0.0;
    const ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0) return 0.0;
    buf[n] = 0;
    unsigned long long size = 0, resident = 0;
    if (std::sscanf(buf, "%llu %llu", &size, &resident) != 2) return 0.0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The bytes a recording holds (its frames and their pointer events).
double recordingBytes(const eng::Recording& r) {
    double bytes = static_cast<double>(r.frames.capacity() * sizeof(eng::RecordedFrame));
    for (const eng::RecordedFrame& f : r.frames)
        bytes += static_cast<double>(f.events.capacity() * sizeof(eng::PointerEvent));
    return bytes;
}

std::pair<double, double> memoryMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    double rss = 0.0;
    double hwm = 0.0;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) rss = std::atof(line.c_str() + 6) / 1024.0;
        if (line.rfind("VmHWM:", 0) == 0) hwm = std::atof(line.c_str() + 6) / 1024.0;
    }
    return {rss, hwm};
}

// Resident memory by kind of mapping, in MB, from /proc/self/smaps: malloc's main heap ("[heap]"),
// anonymous mappings (thread heaps, large blocks, the GL driver's own), files (libraries and their data).
struct ResidentKinds {
    double heap = 0.0;
    double anonymous = 0.0;
    double files = 0.0;
};
ResidentKinds residentKinds() {
    std::ifstream in("/proc/self/smaps");
    std::string line;
    ResidentKinds r;
    int kind = 0;  // 0 heap, 1 anonymous, 2 file or other named
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line.rfind("Rss:", 0) == 0) {
            const double mb = std::atof(line.c_str() + 4) / 1024.0;
            (kind == 0 ? r.heap : kind == 1 ? r.anonymous : r.files) += mb;
            continue;
        }
        // A mapping's first line: "start-end perms offset dev inode [path]".
        const char c = line[0];
        const bool header = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (!header || line.find('-') == std::string::npos || line.find(':') < line.find('-')) continue;
        std::istringstream fields(line);
        std::string range, perms, offset, dev, inode, path;
        fields >> range >> perms >> offset >> dev >> inode;
        std::getline(fields, path);
        path.erase(0, path.find_first_not_of(' '));
        kind = path == "[heap]" ? 0 : path.empty() ? 1 : 2;
    }
    return r;
}

struct Recorded {
    bool ok = false;
    std::string reason;
    std::uint64_t hash = 0;
    std::uint64_t frames = 0;
};

Recorded record(const Options& o, const std::string& file) {
    int fds[2] = {-1, -1};
    if (pipe(fds) != 0) return {};
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::FILE* out = fdopen(fds[1], "w");
        platform::Log::echo(false);
        app::GameSetup game(gameOptions(o.seed), app::GameSetup::Store::Memory);
        SilentAudio audio;
        eng::Engine& engine = game.engine();
        engine.setAudio(&audio);
        engine.camera().screenSize = {static_cast<float>(o.width), static_cast<float>(o.height)};
        eng::Headless h(engine);
        autoplay::Bot bot(h);
        bot.screenCovered = [&game] { return game.ads().fullScreenShowing(); };
        game.start();
        eng::Recorder recorder(o.seed, engine.activeScene(), engine.camera().screenSize);
        h.setRecorder(&recorder);
        autoplay::RunSettings settings;
        settings.laps = o.games;
        settings.maxSeconds = 1200.0 * o.games;
        autoplay::RunResult r = autoplay::run(bot, settings);
        h.setRecorder(nullptr);
        {
            std::ofstream f(file);
            recorder.recording().write(f);
        }  // closed before _exit, which flushes nothing
        std::fprintf(out, "%d %llu %llu %s\n", r.ok ? 1 : 0,
                     static_cast<unsigned long long>(eng::worldHash(engine.world())),
                     static_cast<unsigned long long>(recorder.recording().frames.size()), r.reason.c_str());
        engine.setAudio(nullptr);
        std::fclose(out);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[512];
    ssize_t n = 0;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Recorded r;
    int ok = 0;
    unsigned long long hash = 0, frames = 0;
    char reason[400] = {0};
    if (std::sscanf(text.c_str(), "%d %llu %llu %399[^\n]", &ok, &hash, &frames, reason) >= 3) {
        r.ok = ok == 1;
        r.hash = hash;
        r.frames = frames;
        r.reason = reason;
    }
    return r;
}

// One replayed frame, kept small: 20 games are 200,000 frames, held to the end.
struct Frame {
    float ms = 0.0f;
    struct Parts {  // Window::FrameParts in seconds, as floats
        float step = 0.0f;
        float prepare = 0.0f;
        float draw = 0.0f;
        float present = 0.0f;
        bool presented = false;
    } parts;
    std::uint32_t allocs = 0;
    bool steady = false;
    int visitFrame = 0;  // 0: the frame that loaded the scene
    std::uint32_t scene = 0;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    std::size_t k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(k, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    char dirTemplate[] = "/tmp/dm_window_replay.XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (!dir) return 1;
    const std::string file = std::string(dir) + "/games.replay";
    std::printf("recording %d autoplayed game(s), seed %llu...\n", o.games,
                static_cast<unsigned long long>(o.seed));
    Recorded rec = record(o, file);
    if (!rec.ok) {
        std::fprintf(stderr, "window_replay: the autoplay did not finish (%s)\n", rec.reason.c_str());
        return 1;
    }

    std::ifstream in(file);
    std::string error;
    std::optional<eng::Recording> recording = eng::Recording::read(in, error);
    std::remove(file.c_str());
    rmdir(dir);
    if (!recording) {
        std::fprintf(stderr, "window_replay: %s\n", error.c_str());
        return 1;
    }

    platform::Log::echo(false);
    int rc = 0;
    {
        app::GameSetup game(gameOptions(o.seed), app::GameSetup::Store::Memory);
        SilentAudio audio;
        eng::Engine& engine = game.engine();
        engine.setAudio(&audio);
        eng::sdl::WindowConfig config;
        config.width = o.width;
        config.height = o.height;
        config.vsync = !o.fast;
        config.spreadEntries = o.spreadEntries;
        eng::sdl::Window window(config);
        if (!window.ok()) {
            std::fprintf(stderr, "window_replay: no window (is DISPLAY set?)\n");
            return 1;
        }
        int ww = 0, wh = 0;
        SDL_GetRendererOutputSize(window.scene().renderer(), &ww, &wh);
        // Which way the renderer draws: into a back buffer kept from present to present, or into a
        // texture copied to the output.
        std::printf("output %dx%d, %s\n", ww, wh,
                    window.scene().outputKept()      ? "kept between presents"
                    : window.scene().partialRedraw() ? "the scene kept in a texture"
                                                     : "drawn whole");
        app::installAppLayers(engine, window.scene(), nullptr, &game.ads());
        app::installArtPrefetch(engine, window.scene());
        // --sound: the clips as the game makes them (app/window_run.cpp: the menu it opens on starts its
        // music, which starts the making at once), beside the silent replay.
        std::optional<eng::sdl::MixerAudio> mixer;
        if (o.sound) {
            mixer.emplace(app::gameClips());
            mixer->preloadInBackground(app::gameClipNames());
            mixer->play(1, "music", true, 1.0f);
            engine.addFrameHook([&mixer](double) { mixer->pumpPreload(0.004); });
        }
        engine.loadSceneNow(recording->scene);
        eng::Replayer replayer(std::move(*recording));

        std::vector<std::string> names{engine.activeScene()};
        // The frame log is made full size now, so its pages are resident from the start: filled as the
        // replay goes (a reserved vector touches a new page every 56 frames), it would grow the process
        // by 0.8 MB a game and be counted as the game's growth from menu to menu.
        std::vector<Frame> frames(rec.frames + 16);
        std::size_t framesUsed = 0;
        const double harnessMb =
            (static_cast<double>(frames.size() * sizeof(Frame)) + recordingBytes(replayer.recording())) /
            (1024.0 * 1024.0);
        // The resident size after every frame, the highest by scene and where the peak was.
        std::map<std::string, double> peakByScene;
        double peakRss = 0.0;
        std::size_t peakFrame = 0;
        ResidentKinds peakKinds;
        eng::sdl::ArtStats peakArt;
        std::size_t peakPending = 0;
        std::size_t mostText = 0;  // the most SVG text the art library held after a frame
        std::vector<std::pair<int, double>> menuMemory;  // (game, MB)
        // At the same moments: the heap in use (malloc's own count, the main and the threads' arenas),
        // the art cache's textures and the text cache's runs, to tell which of them grows.
        struct MenuParts {
            double heapMb = 0.0;
            double freeMb = 0.0;  // free inside malloc's heaps (kept by it, resident where touched)
            double artMb = 0.0;
            std::size_t textures = 0;
            std::size_t runs = 0;
            ResidentKinds resident;
        };
        std::vector<MenuParts> menuParts;
        int menuVisits = 0;
        bool menuMeasured = true;
        int visitFrame = 0;
        int shotsPresented = 0;  // frames of this visit saved as presented (--shots)
        double sinceLoad = 0.0;
        bench::AllocTrap trap;
        auto wall0 = std::chrono::steady_clock::now();
        while (!replayer.done()) {
            const double dt = replayer.beforeStep(engine);
            const std::uint64_t loads = engine.sceneLoads();
            bench::AllocScope allocs;
            window.setNextFrameTime(dt);
            // The call stacks of the steady frames' allocations. The trap's tag is the scene's first visit,
            // so that the same stacks in later visits are counted together, not kept apart.
            const bool traced = o.traceAllocs && sinceLoad >= 1.0;
            if (traced) {
                const auto first = std::find(names.begin(), names.end(), names.back());
                trap.setTag(static_cast<int>(first - names.begin()));
                trap.arm(true);
            }
            const bool more = window.frame(engine);
            if (traced) trap.arm(false);
            if (!more) break;
            const std::uint64_t n = allocs.allocations();
            if (!o.fast) window.waitForNextFrame();
            sinceLoad += dt;
            ++visitFrame;
            if (engine.sceneLoads() != loads) {
                names.push_back(engine.activeScene());
                sinceLoad = 0.0;
                visitFrame = 0;
                if (engine.activeScene() == "0MainScene") {
                    ++menuVisits;
                    menuMeasured = false;
                }
            }
            if (framesUsed == frames.size()) frames.emplace_back();
            const eng::sdl::Window::FrameParts& parts = window.lastFrameParts();
            if (visitFrame == 0) shotsPresented = 0;
            if (!o.shots.empty() && visitFrame < 30 &&
                (((names.size() == 3 || names.size() == 4) && visitFrame < 10) ||
                 (parts.presented && shotsPresented < 2 && menuVisits <= 1))) {
                saveOutput(window.scene().renderer(), o.shots, names.size() - 1, visitFrame, parts.presented);
                if (parts.presented) ++shotsPresented;
            }
            frames[framesUsed++] = {
                static_cast<float>(window.lastFrameSeconds() * 1000.0),
                {static_cast<float>(parts.step), static_cast<float>(parts.prepare),
                 static_cast<float>(parts.draw), static_cast<float>(parts.present), parts.presented},
                static_cast<std::uint32_t>(n),
                sinceLoad >= 1.0,
                visitFrame,
                static_cast<std::uint32_t>(names.size() - 1)};
            const double rssNow = residentMb();
            mostText = std::max(mostText, window.scene().art().stats().textBytes);
            double& scenePeak = peakByScene[engine.activeScene()];
            scenePeak = std::max(scenePeak, rssNow);
            if (rssNow > peakRss + 0.5) {  // where the peak is, by mapping (a new high of half a MB)
                peakKinds = residentKinds();
                peakArt = window.scene().art().stats();
                peakPending = window.scene().art().pendingRasters();
                peakFrame = framesUsed - 1;
                if (!o.smapsAtPeak.empty()) {
                    std::ifstream from("/proc/self/smaps");
                    std::ofstream to(o.smapsAtPeak);
                    to << from.rdbuf();
                }
            }
            peakRss = std::max(peakRss, rssNow);
            if (!menuMeasured && sinceLoad >= 3.0) {
                menuMeasured = true;
                menuMemory.emplace_back(menuVisits, memoryMb().first);
                const struct mallinfo2 heap = mallinfo2();
                const eng::sdl::ArtStats now = window.scene().art().stats();
                menuParts.push_back({static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0),
                                     static_cast<double>(heap.fordblks) / (1024.0 * 1024.0),
                                     static_cast<double>(now.bytes) / (1024.0 * 1024.0), now.textures,
                                     window.scene().text().cachedRuns(), residentKinds()});
            }
        }
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        frames.resize(framesUsed);
        const std::uint64_t hash = eng::worldHash(engine.world());
        auto [rss, hwm] = memoryMb();
        eng::sdl::ArtStats art = window.scene().art().stats();

        std::printf("window %dx%d (output %dx%d), %zu frames in %.1f s, world hash %s the recording's\n",
                    o.width, o.height, ww, wh, frames.size(), wall,
                    hash == rec.hash ? "equal to" : "NOT EQUAL to");
        if (hash != rec.hash || frames.size() != rec.frames) rc = 1;

        // Per scene name, in the order first entered.
        std::vector<std::string> order;
        for (const std::string& n : names)
            if (std::find(order.begin(), order.end(), n) == order.end()) order.push_back(n);
        std::printf(
            "\n| scene | visits | frames | drawn | median ms | p99 ms | worst ms | first frame ms (worst "
            "visit) | "
            "entry worst ms | entry / median | steady allocs / frame |\n");
        std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
        double worstRatio = 0.0;
        for (const std::string& scene : order) {
            std::vector<double> all;
            std::vector<double> shown;  // presented frames (the others looked like the last one shown)
            double first = 0.0, entry = 0.0;
            std::uint64_t steadyAllocs = 0, steadyFrames = 0;
            int visits = 0;
            for (const Frame& f : frames) {
                if (names[f.scene] != scene) continue;
                all.push_back(f.ms);
                if (f.parts.presented) shown.push_back(f.ms);
                if (f.visitFrame == 0) {
                    ++visits;
                    first = std::max(first, static_cast<double>(f.ms));
                }
                if (f.visitFrame < 30 && f.scene != 0) entry = std::max(entry, static_cast<double>(f.ms));
                if (f.steady) {
                    steadyAllocs += f.allocs;
                    ++steadyFrames;
                }
            }
            // The scene opened first has no load frame in the replay (it was loaded before it).
            if (visits == 0) visits = 1;
            double median = percentile(shown, 0.5);
            double ratio = median > 0.0 ? entry / median : 0.0;
            worstRatio = std::max(worstRatio, ratio);
            std::printf(
                "| %s | %d | %zu | %.0f%% | %.2f | %.2f | %.2f | %.2f | %.2f | %.1f | %.2f |\n",
                scene.c_str(), visits, all.size(),
                all.empty() ? 0.0
                            : 100.0 * static_cast<double>(shown.size()) / static_cast<double>(all.size()),
                median, percentile(shown, 0.99), percentile(all, 1.0), first, entry, ratio,
                steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0);
        }
        std::printf("\nworst entry / median over the scenes: %.1f\n", worstRatio);
        {
            // Start-up: the first scene's first half second, before any scene change.
            double worst = 0.0;
            std::string firsts;
            for (const Frame& f : frames) {
                if (f.scene != 0 || f.visitFrame >= 30) break;
                worst = std::max(worst, static_cast<double>(f.ms));
                if (f.visitFrame <= 3) {
                    char one[32];
                    std::snprintf(one, sizeof one, "%s%.1f", firsts.empty() ? "" : ", ",
                                  static_cast<double>(f.ms));
                    firsts += one;
                }
            }
            std::printf("start-up (the first scene's first half second): worst %.1f ms; first frames %s ms\n",
                        worst, firsts.c_str());
        }
        std::printf("memory at the menu, 3 s after each game (MB):");
        for (auto& [g, mb] : menuMemory) std::printf(" game %d: %.1f;", g, mb);
        std::printf("\nof which the heap in use (MB):");
        for (const MenuParts& m : menuParts) std::printf(" %.1f", m.heapMb);
        std::printf("\nfree inside malloc's heaps (MB):");
        for (const MenuParts& m : menuParts) std::printf(" %.1f", m.freeMb);
        std::printf("\nresident by mapping (MB, main heap / anonymous / files):");
        for (const MenuParts& m : menuParts)
            std::printf(" %.1f/%.1f/%.1f", m.resident.heap, m.resident.anonymous, m.resident.files);
        std::printf("\nart cache (MB, textures):");
        for (const MenuParts& m : menuParts) std::printf(" %.1f/%zu", m.artMb, m.textures);
        std::printf("\ntext runs cached:");
        for (const MenuParts& m : menuParts) std::printf(" %zu", m.runs);
        std::printf(
            "\nresident at the end %.1f MB, peak %.1f MB; art cache %zu textures, %.1f MB, %zu rasterised, "
            "%zu of them filled into textures let go of\n",
            rss, hwm, art.textures, static_cast<double>(art.bytes) / (1024.0 * 1024.0), art.rasterisations,
            art.refilled);
        std::printf(
            "highest resident after a frame: %.1f MB, in %s (frame %zu; main heap / anonymous / files "
            "%.1f/%.1f/%.1f MB; art cache %.1f MB in %zu textures, %zu sizes being made)\n",
            peakRss, frames.empty() ? "" : names[frames[peakFrame].scene].c_str(), peakFrame, peakKinds.heap,
            peakKinds.anonymous, peakKinds.files, static_cast<double>(peakArt.bytes) / (1024.0 * 1024.0),
            peakArt.textures, peakPending);
        std::printf("art SVG texts held: at the peak %.2f MB, at most %.2f MB, at the end %.2f MB\n",
                    static_cast<double>(peakArt.textBytes) / (1024.0 * 1024.0),
                    static_cast<double>(mostText) / (1024.0 * 1024.0),
                    static_cast<double>(art.textBytes) / (1024.0 * 1024.0));
        std::printf("highest resident by scene (MB):");
        for (const std::string& scene : order) std::printf(" %s %.1f;", scene.c_str(), peakByScene[scene]);
        std::printf(
            "\nheld by this harness, not the game (the recording and the frame log, resident from the "
            "start): %.1f MB\n",
            harnessMb);
        if (mixer)
            std::printf(
                "sound (--sound): %zu clips played, %.1f MB; %zu made and not played yet, %.1f MB%s\n",
                mixer->clipsMade(), static_cast<double>(mixer->clipBytes()) / (1024.0 * 1024.0),
                mixer->clipsWaiting(), static_cast<double>(mixer->waitingBytes()) / (1024.0 * 1024.0),
                mixer->open() ? "" : " (no audio device: nothing made)");
        std::printf("RESULT size=%dx%d games=%d worst_entry_ratio=%.2f peak_mb=%.1f", o.width, o.height,
                    o.games, worstRatio, hwm);
        for (auto& [g, mb] : menuMemory) std::printf(" menu%d_mb=%.1f", g, mb);
        std::printf("\n");

        if (o.traceAllocs) {
            for (const bench::AllocTrap::Stack& st : trap.stacks()) {
                // A frame that loads a scene is armed as the last scene's (the load is seen only after
                // it), but it is no steady frame: its stacks pass through replaceScene.
                if (std::any_of(st.functions.begin(), st.functions.end(), [](const std::string& f) {
                        return f.find("replaceScene") != std::string::npos;
                    }))
                    continue;
                std::fprintf(stderr, "%s: %llu allocations, %llu bytes, from:\n",
                             names[static_cast<std::size_t>(st.tag)].c_str(),
                             static_cast<unsigned long long>(st.count),
                             static_cast<unsigned long long>(st.bytes));
                for (const std::string& f : st.functions) std::fprintf(stderr, "    %s\n", f.c_str());
            }
            if (trap.missed())
                std::fprintf(stderr, "(%llu allocations from further stacks not kept)\n",
                             static_cast<unsigned long long>(trap.missed()));
        }
        if (!o.csv.empty()) {
            std::ofstream csv(o.csv);
            csv << "frame,scene,visit_frame,ms,step_ms,prepare_ms,draw_ms,present_ms,presented,allocs\n";
            for (std::size_t i = 0; i < frames.size(); ++i) {
                const Frame& f = frames[i];
                csv << i << ',' << names[f.scene] << ',' << f.visitFrame << ',' << f.ms << ','
                    << f.parts.step * 1e3 << ',' << f.parts.prepare * 1e3 << ',' << f.parts.draw * 1e3 << ','
                    << f.parts.present * 1e3 << ',' << (f.parts.presented ? 1 : 0) << ',' << f.allocs << '\n';
            }
        }
        engine.setAudio(nullptr);
    }
    SDL_Quit();
    return rc;
}
