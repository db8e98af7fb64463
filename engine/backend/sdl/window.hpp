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
};

struct LoopStats {
    std::uint64_t frames = 0;
    double averageFrameMs = 0.0;    // real time between frames
    double averageWorkMs = 0.0;     // engine step + drawing, before presenting
    double worstWorkMs = 0.0;       // the worst frame after the first second
    double averagePresentMs = 0.0;  // presenting (with vsync: includes waiting for the display)
};

class Window {
  public:
    explicit Window(WindowConfig config = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False when no window could be made (no display, no video driver); a log line says why.
    bool ok() const { return scene_ != nullptr; }

    // Runs frames until closed, the game quits, or `maxSeconds` of game time pass (0: no limit).
    void run(Engine& engine, double maxSeconds = 0.0);
    // One frame of that loop without its pacing (a browser paces frames itself); false when the loop
    // should end.
    bool frame(Engine& engine, double maxSeconds = 0.0);
    // Runs in each frame after the window's own events, before the step (a page feeds its input here).
    void beforeStep(std::function<void(Engine&)> f) { beforeStep_ = std::move(f); }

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

    WindowConfig config_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    EventTranslator events_;
    DebugOverlay debug_;
    bool fullscreen_ = false;
    std::function<void(Engine&)> beforeStep_;
    // The running loop.
    bool looping_ = false;
    Uint64 last_ = 0;
    double frameSum_ = 0.0;
    double workSum_ = 0.0;
    double presentSum_ = 0.0;
    double realTime_ = 0.0;
    LoopStats stats_;
    // Recent frames for the overlay.
    static constexpr int kRecent = 60;
    double recentFrame_[kRecent] = {};
    double recentWork_[kRecent] = {};
    int recentCount_ = 0;
    int recentNext_ = 0;
};

}  // namespace eng::sdl
