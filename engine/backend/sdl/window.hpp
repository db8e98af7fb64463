// The game's window and its frame loop.
//
// Design note
// - A resizable, high-DPI aware window (1200 x 800 points by default, shrunk to fit a smaller screen),
//   fullscreen on request or with F11 (desktop fullscreen: no mode switch). The renderer is the
//   machine's accelerated one with vsync when there is one, else SDL's software renderer.
// - One frame: poll events (pointer, keys, close), measure the real time since the last frame, clamp
//   it to 0.25 s (a stall, a dragged window or a debugger break must not make the game jump), step the
//   engine by it, draw, present. The loop runs at most 60 frames a second: where vsync does not hold
//   it down (virtual displays, drivers that ignore it, faster displays) it sleeps the rest of a frame.
// - The loop ends when the window is closed, the game asks to quit (Device::requestQuit), or an
//   optional limit of game time has passed.
// - F1 shows the debug overlay, drawn after every overlay drawer.
// - `frame` is one turn of the loop without the pacing, for hosts that pace frames themselves (the
//   browser's animation frames); `run` is `frame` and the pacing.
// - No freeze, no waste: every picture is rasterised in the background (worker threads, or a share of
//   each frame in a build without threads; `backgroundArt` off makes each in the frame that first
//   draws it), the art cache is sized from the output and trimmed at each scene change
//   (SceneRenderer::fitArtToScreen). A frame that looks like the last one shown is neither drawn nor
//   presented (slow motions are drawn when they have moved half a pixel, and where nothing moves more
//   than two pixels from the frame last shown, at most 20 times a second); at a scene's entry, while its
//   pictures are still being made, the last frame stays on screen (half a second at most), so a scene
//   never shows half drawn. The very first frame is presented at once, whatever is ready. A frame that
//   is drawn redraws only the rectangles that changed into the scene kept in a texture, and copies it
//   to the output (SceneRenderer's partial redraw). A window can have a new scene's first frame, the
//   whole view, drawn band by band over a few frames and presented once whole
//   (`WindowConfig::spreadEntries`, SceneRenderer::spreadSceneEntries): the frame before stays on
//   screen meanwhile, and no frame pays for the whole view at once. Not while the debug overlay shows
//   (drawn over the output every frame).
// - Graphics that go away: after SDL_RENDER_DEVICE_RESET every texture is let go of and made again as
//   it is drawn. A host whose context can be taken away (a browser's WebGL) says so (`graphicsLost`:
//   the game steps on, undrawn) and, once it is back, has the renderer made again (`remakeRenderer`).
// - A window put away (minimised, hidden, an app sent to the background) holds the game: no step, no
//   drawing, the loop waiting for events instead of turning 60 times a second, as a browser holds a page
//   in the background. The host hears of it (`onAway`) to hold what plays on by itself (the sound).
//   Back in front, the game goes on where it was (the first step is an ordinary frame's, not the time
//   away) and the frame is drawn whole.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/sdl/debug_overlay.hpp"
#include "engine/backend/sdl/input_events.hpp"
#include "engine/backend/sdl/scene_renderer.hpp"

namespace eng::sdl {

struct WindowConfig {
    int width = 1200;
    int height = 800;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Dressmaker";
    std::string artDir;  // default: the game's assets
    // New sizes of art already on screen are rasterised on a worker thread (off where there are no
    // threads, as in the browser: they are then made on the frame that first draws them).
    bool backgroundArt = true;
    // The scene is kept in a texture and only what changed is drawn again (SceneRenderer).
    bool partialRedraw = true;
    // A new scene's first frame is drawn band by band over a few frames (SceneRenderer).
    bool spreadEntries = true;
};

struct LoopStats {
    std::uint64_t frames = 0;
    double averageFrameMs = 0.0;    // real time between frames
    double averageWorkMs = 0.0;     // engine step + drawing, before presenting
    double worstWorkMs = 0.0;       // the worst frame after the first second
    double averagePresentMs = 0.0;  // presenting (with vsync: includes waiting for the display)
    std::uint64_t presented = 0;    // frames drawn and presented (the others looked like the last one)
};

class Window {
  public:
    explicit Window(WindowConfig config = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False when no window could be made (no display, no video driver); a log line says why.
    bool ok() const { return scene_ != nullptr; }

    // Runs frames until closed, the game quits, or `maxSeconds` of game time pass (0: no limit), at most
    // 60 a second.
    void run(Engine& engine, double maxSeconds = 0.0);
    // One frame of that loop without its pacing (a browser paces frames itself): poll events, step the
    // engine, draw, present; false when the loop should end.
    bool frame(Engine& engine, double maxSeconds = 0.0);
    // Runs in each frame after the window's own events, before the step (a page feeds its input here).
    void beforeStep(std::function<void(Engine&)> f) { beforeStep_ = std::move(f); }
    // The next frame steps by `dt` instead of the real time since the last one (a replay's frame times).
    void setNextFrameTime(double dt) { nextDt_ = dt; }
    // Sleeps the rest of a 60th of a second since the last frame began (what `run` does between frames).
    void waitForNextFrame() const;
    // Real time the last frame took, from its start to after its present, in seconds, and its parts.
    double lastFrameSeconds() const { return lastFrameSeconds_; }
    struct FrameParts {
        double step = 0.0;     // Engine::step
        double prepare = 0.0;  // finding what to draw (art lookups, texture uploads of finished art)
        double draw = 0.0;     // handing it to SDL, overlays
        double present = 0.0;
        bool presented = false;
    };
    const FrameParts& lastFrameParts() const { return parts_; }

    // The graphics context is gone (a browser let go of the page's WebGL context): frames go on
    // stepping the game but draw nothing, and make no texture, until `remakeRenderer`.
    void graphicsLost() { graphicsLost_ = true; }
    bool graphicsAreLost() const { return graphicsLost_; }
    // Whether the window is put away (see the design note), and who to tell when that changes.
    bool away() const { return away_; }
    void onAway(std::function<void(bool away)> f) { onAway_ = std::move(f); }
    // Replaces the renderer with a new one on the same window (the context is back, or what the old one
    // drew with is gone): every texture is let go of and made again as it is drawn, the next frame is
    // drawn whole. False (and a log line) when no renderer could be made; the frames then draw nothing.
    bool remakeRenderer();

    SceneRenderer& scene() { return *scene_; }
    EventTranslator& events() { return events_; }
    DebugOverlay& debug() { return debug_; }
    SDL_Window* sdlWindow() const { return window_; }
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    const LoopStats& stats() const { return stats_; }
    FrameTiming timing() const;

  private:
    void updateSizes(Engine& engine);
    SDL_Renderer* createRenderer() const;
    void warmUpRenderer();
    void warmUpDraws();

    WindowConfig config_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    EventTranslator events_;
    DebugOverlay debug_;
    bool fullscreen_ = false;
    std::function<void(Engine&)> beforeStep_;
    double nextDt_ = -1.0;
    bool warmedUp_ = false;
    bool graphicsLost_ = false;
    bool away_ = false;
    std::function<void(bool)> onAway_;
    void setAway(bool away);
    LoopStats stats_;
    // The running loop.
    bool started_ = false;
    Uint64 last_ = 0;        // the start of the previous frame
    Uint64 frameStart_ = 0;  // the start of this frame
    double frameSum_ = 0.0;
    double workSum_ = 0.0;
    double presentSum_ = 0.0;
    double realTime_ = 0.0;
    double lastFrameSeconds_ = 0.0;
    FrameParts parts_;
    std::uint64_t sceneLoads_ = 0;
    Uint64 sceneEntry_ = 0;   // when the scene on screen was loaded
    Uint64 lastPresent_ = 0;  // the start of the frame last presented
    int heapTrimIn_ = 0;      // frames until freed heap memory goes back to the system (0: not asked)
    // Recent frames for the overlay.
    static constexpr int kRecent = 60;
    double recentFrame_[kRecent] = {};
    double recentWork_[kRecent] = {};
    int recentCount_ = 0;
    int recentNext_ = 0;
};

}  // namespace eng::sdl
