#include "engine/backend/sdl/window.hpp"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>
#include <string_view>
#include <thread>

#include "engine/backend/sdl/kept_output.hpp"
#include "platform/device/log.hpp"

namespace eng::sdl {

namespace {

double secondsBetween(Uint64 a, Uint64 b) {
    return static_cast<double>(b - a) / static_cast<double>(SDL_GetPerformanceFrequency());
}

constexpr double kMaxFrameTime = 0.25;
constexpr double kMinFrameTime = 1.0 / 60.0;
// The art cache's budget, in screens of the output's pixels: the scene on screen and the next one.
constexpr double kArtScreens = 6.0;
// How long a scene's entry may keep the last frame on screen while its pictures are made.
constexpr double kArtWait = 0.5;
// Slow motion: a frame whose only changes are moves within this many pixels of an 800-pixel-high output
// (as many more as the output is higher) of the frame last shown waits until this long after it.
constexpr float kSlowPixels = 2.0f;
constexpr double kSlowFrameSeconds = 0.045;  // every third frame at 60 a second
// Frames after a scene's load at which freed heap memory is given back to the system: after the art
// cache's trim (SceneRenderer, two frames in), and after the scene's entry (its first 30 frames, when
// its art is being made and the frames are slow already), so that the heap trim's milliseconds fall on
// one of its steady frames.
constexpr int kHeapTrimFrames = 33;

}  // namespace

Window::Window(WindowConfig config) : config_(std::move(config)) {
#ifdef __GLIBC__
    // Rasterised pictures are megabytes each, made and freed scene after scene (and on worker threads,
    // each with its own heap). Blocks of 256 KiB and more get pages of their own that go back to the
    // system when freed, instead of glibc's growing threshold keeping them in heaps that only grow.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
    // A click that focuses the window also counts; the Android back key reaches us as a key.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        platform::Log::line(std::string("window: no video (") + SDL_GetError() + ")");
        return;
    }
    videoStarted_ = true;
    // With no display server to reach, SDL falls back to a video driver that draws nowhere: a window
    // there would run unseen and could not be closed. Only an explicit choice of driver opens one.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the environment variable or a hint
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        platform::Log::line("window: no display to open it on");
        return;
    }
    int w = std::max(320, config_.width);
    int h = std::max(240, config_.height);
    // A window larger than the screen is shrunk to fit, keeping its shape.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        double k = std::min({1.0, 0.95 * usable.w / w, 0.95 * usable.h / h});
        w = static_cast<int>(w * k);
        h = static_cast<int>(h * k);
    }
    // A back buffer kept from present to present lets a frame copy only what changed to the screen.
    const bool keptVisual = config_.partialRedraw && chooseKeptVisual();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    Uint32 rflags = SDL_RENDERER_ACCELERATED;
    if (config_.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (keptVisual && !renderer_) {
        // The visual asked for does not suit the driver after all: the window SDL would choose itself.
        forgetKeptVisual();
        if (window_) SDL_DestroyWindow(window_);
        window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                   h, flags);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    }
    if (!window_) {
        platform::Log::line(std::string("window: cannot open (") + SDL_GetError() + ")");
        return;
    }
    fullscreen_ = config_.fullscreen;
    SDL_SetWindowMinimumSize(window_, 320, 240);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        platform::Log::line(std::string("window: no renderer (") + SDL_GetError() + ")");
        return;
    }
    std::string artDir = config_.artDir.empty() ? assetDirectory() + "/art" : config_.artDir;
    scene_ = std::make_unique<SceneRenderer>(renderer_, artDir);
    // Every picture is made in the background (on threads where the build has them, else 6 ms of each
    // frame), settled pictures at their exact size; the cache holds a few screens of pixels. Without
    // `backgroundArt` each picture is made in the frame that first draws it.
    ArtLibrary& art = scene_->art();
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    art.setRasterThreads(std::clamp(cores - 1, 1, 3));
    art.setBackgroundRasterising(config_.backgroundArt);
    art.setFirstSightInBackground(config_.backgroundArt);
    art.setExactSizes(config_.backgroundArt);
    art.setFrameRasterBudget(0.006);
    scene_->fitArtToScreen(kArtScreens);
    // A scene's first frame waits for its scripts' Start, which give its objects the pictures they show.
    scene_->holdUnstartedScenes(true);
    scene_->setPartialRedraw(config_.partialRedraw);
    scene_->setOutputKept(config_.partialRedraw && outputKept(renderer_));
    // A new scene's first frame, a whole view where a usual frame redraws what moved, is drawn over a few
    // frames while the frame before stays on screen.
    scene_->spreadSceneEntries(config_.spreadEntries);
}

Window::~Window() {
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

SDL_Renderer* Window::createRenderer() const {
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (config_.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* r = SDL_CreateRenderer(window_, -1, flags);
    if (!r) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    return r;
}

bool Window::remakeRenderer() {
    if (!ok()) return false;
    // Textures go before the renderer that made them; the scene, its overlays and the art's texts stay.
    scene_->releaseTextures();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = createRenderer();
    if (!renderer_) {
        platform::Log::line(std::string("window: no renderer (") + SDL_GetError() + ")");
        graphicsLost_ = true;
        return false;
    }
    scene_->setRenderer(renderer_);
    scene_->setOutputKept(config_.partialRedraw && outputKept(renderer_));
    warmedUp_ = false;  // the new renderer's kinds of draw are new to the driver too
    graphicsLost_ = false;
    platform::Log::line("window: renderer made again");
    return true;
}

void Window::warmUpRenderer() {
    // A software GL (Mesa's llvmpipe) makes a program for each kind of draw the first time it draws one:
    // 50 to 100 ms at the first frame of the first scene that shows all of them. Its kinds are the
    // blending, the sampling, the texture's pixel format, whether each side of the texture is a power
    // of two (bench/present_probe.cpp: a first opaque draw of a texture with one such side cost 45 to
    // 60 ms after only square power-of-two ones were warmed), clipping, and the format drawn into. Drawing
    // each once right after the first present (the window is up, the first scene's pictures are still
    // being made and the window waits for them) moves that out of the scenes. Pictures come as ABGR
    // (SDL_image), texts as ARGB (SDL_ttf). The scene is drawn into a texture where it is kept
    // (SceneRenderer's partial redraw): the same again into a small texture of that kind, which is then
    // copied to the output.
    SDL_Texture* kept = nullptr;
    if (scene_->partialRedraw()) {
        SDL_RendererInfo info{};
        Uint32 keptFormat = SDL_PIXELFORMAT_ARGB8888;
        if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.num_texture_formats > 0)
            keptFormat = info.texture_formats[0];
        kept = SDL_CreateTexture(renderer_, keptFormat, SDL_TEXTUREACCESS_TARGET, 4, 4);
    }
    // The scene is drawn clipped to the view (partial frames to their rectangles), the overlays unclipped.
    const SDL_Rect clip{0, 0, 2, 2};
    for (SDL_Texture* into : {static_cast<SDL_Texture*>(nullptr), kept})
        for (const SDL_Rect* area : {static_cast<const SDL_Rect*>(nullptr), &clip}) {
            if (into) SDL_SetRenderTarget(renderer_, into);
            SDL_RenderSetClipRect(renderer_, area);
            warmUpDraws();
            if (!into) continue;
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderSetClipRect(renderer_, area);
            SDL_SetTextureBlendMode(into, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(into, SDL_ScaleModeNearest);
            SDL_Rect at{0, 0, 4, 4};
            SDL_RenderCopy(renderer_, into, &at, &at);
            SDL_RenderCopy(renderer_, into, nullptr, nullptr);
            SDL_RenderFlush(renderer_);
        }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (kept) SDL_DestroyTexture(kept);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Glyphs too are loaded the first time a size measures them: those of the size texts are fitted
    // from, and what the overlays' first showing would load (an ad's label, laid out the frame it
    // comes), now, not in that frame.
    scene_->text().warmUp();
    scene_->warmUpOverlays();
    // Reading a pixel back waits until the driver has drawn (and compiled) everything.
    SDL_Rect one{0, 0, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

void Window::warmUpDraws() {
    const int sides[4][2] = {{2, 2}, {3, 3}, {2, 3}, {3, 2}};
    const Uint32 pixels[9] = {0xffffffffu, 0x80ffffffu, 0xffffffffu, 0x00000000u, 0xffffffffu,
                              0x80ffffffu, 0xffffffffu, 0x00000000u, 0xffffffffu};
    for (const auto& side : sides)
        for (Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888}) {
            SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, side[0], side[1]);
            if (!t) continue;
            SDL_UpdateTexture(t, nullptr, pixels, 4 * side[0]);
            for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE})
                for (SDL_ScaleMode scale : {SDL_ScaleModeLinear, SDL_ScaleModeNearest})
                    for (Uint8 alpha : {Uint8{255}, Uint8{128}}) {
                        SDL_SetTextureBlendMode(t, blend);
                        SDL_SetTextureScaleMode(t, scale);
                        SDL_SetTextureAlphaMod(t, alpha);
                        SDL_SetTextureColorMod(t, 200, 100, 50);
                        SDL_FRect dst{0.0f, 0.0f, 3.0f, 3.0f};
                        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, 10.0, nullptr, SDL_FLIP_NONE);
                        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
                        SDL_RenderFlush(renderer_);
                    }
            SDL_DestroyTexture(t);
        }
    // Filled rectangles (the view's ground, the overlays' boxes) and outlines (the overlays' frames).
    for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE}) {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 128);
        SDL_FRect box{0.0f, 0.0f, 3.0f, 3.0f};
        SDL_RenderFillRectF(renderer_, &box);
        SDL_RenderDrawRectF(renderer_, &box);
        SDL_RenderFlush(renderer_);
    }
}

void Window::setFullscreen(bool on) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void Window::updateSizes(Engine& engine) {
    int ww = 0;
    int wh = 0;
    int dw = 0;
    int dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    events_.setSizes(ww, wh, dw, dh);
    engine.camera().screenSize = {static_cast<float>(dw), static_cast<float>(dh)};
    scene_->setPixelDensity(ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f);
}

FrameTiming Window::timing() const {
    FrameTiming t;
    if (recentCount_ == 0) return t;
    for (int i = 0; i < recentCount_; ++i) {
        t.frameMs += recentFrame_[i];
        t.workMs += recentWork_[i];
        t.worstWorkMs = std::max(t.worstWorkMs, recentWork_[i]);
    }
    t.frameMs /= recentCount_;
    t.workMs /= recentCount_;
    return t;
}

void Window::run(Engine& engine, double maxSeconds) {
    if (!ok()) return;
    while (frame(engine, maxSeconds)) {
        if (away_)
            SDL_WaitEventTimeout(nullptr, 250);  // nothing to do until the window is back
        else
            waitForNextFrame();
    }
}

void Window::setAway(bool away) {
    if (away == away_) return;
    away_ = away;
    if (onAway_) onAway_(away);
}

void Window::waitForNextFrame() const {
    // At most 60 frames a second: with vsync at 60 Hz the present has used the frame up and this
    // does nothing; without vsync (virtual displays, drivers that ignore it), on a faster display or
    // after a frame that was not presented it sleeps the rest of the frame instead of spinning a core.
    double left = kMinFrameTime - secondsBetween(frameStart_, SDL_GetPerformanceCounter());
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

bool Window::frame(Engine& engine, double maxSeconds) {
    if (!ok()) return false;
    frameStart_ = SDL_GetPerformanceCounter();
    if (!started_) {
        started_ = true;
        updateSizes(engine);
        last_ = SDL_GetPerformanceCounter();
    }
    SDL_Event e;
    bool quit = false;
    while (SDL_PollEvent(&e)) {
        EventTranslator::Result r = events_.handle(e, engine.input());
        if (r.quit) quit = true;
        if (r.toggleFullscreen) setFullscreen(!fullscreen_);
        if (r.toggleDebug) {
            debug_.visible = !debug_.visible;
            scene_->forceRedraw();  // shown or gone with the next frame, whatever the scene does
            // The debug overlay is drawn over the output every frame: nothing to compose under it.
            scene_->spreadSceneEntries(config_.spreadEntries && !debug_.visible);
        }
        // Exposed, resized, shown again: what is on screen may be gone.
        if (e.type == SDL_WINDOWEVENT) scene_->forceRedraw();
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN))
            setAway(true);
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
             e.window.event == SDL_WINDOWEVENT_MAXIMIZED))
            setAway(false);
        if (e.type == SDL_APP_WILLENTERBACKGROUND) setAway(true);
        if (e.type == SDL_APP_DIDENTERFOREGROUND) setAway(false);
        // The render targets' pixels are gone: the kept scene with them. After a device reset every
        // texture is (the renderer itself lives on): all are made again as they are drawn.
        if (e.type == SDL_RENDER_TARGETS_RESET) scene_->targetsReset(false);
        if (e.type == SDL_RENDER_DEVICE_RESET) scene_->releaseTextures();
    }
    if (quit) return false;
    if (away_) {
        // Held: the time away is not the game's (the first frame back steps by a frame, not by it).
        last_ = SDL_GetPerformanceCounter();
        lastFrameSeconds_ = 0.0;
        parts_ = {};
        return true;
    }
    if (beforeStep_) beforeStep_(engine);
    updateSizes(engine);

    Uint64 start = SDL_GetPerformanceCounter();
    double frame = secondsBetween(last_, start);
    last_ = start;
    double dt = nextDt_ >= 0.0 ? nextDt_ : std::clamp(frame, 0.0, kMaxFrameTime);
    nextDt_ = -1.0;
    engine.step(dt);
    Uint64 stepped = SDL_GetPerformanceCounter();
    events_.afterStep(engine.input());
    if (engine.device().quitRequested()) return false;
    if (engine.sceneLoads() != sceneLoads_) {
        sceneLoads_ = engine.sceneLoads();
        sceneEntry_ = start;
        heapTrimIn_ = kHeapTrimFrames;
    }
    if (graphicsLost_) {
        // Nothing to draw with: a texture made now would fail, and its picture count as broken.
        lastFrameSeconds_ = secondsBetween(start, SDL_GetPerformanceCounter());
        parts_ = {secondsBetween(start, stepped), 0.0, 0.0, 0.0, false};
        return !(maxSeconds > 0.0 && engine.time() >= maxSeconds - 1e-9);
    }
    scene_->prepare(engine);
#ifdef __GLIBC__
    // The old scene's objects, and its art (SceneRenderer trims the cache after the entry), are freed
    // by now. glibc keeps freed memory inside its heaps, in pieces between blocks still used, resident and
    // never given back; scene after scene the pieces differ and the process grows. Giving the free
    // pages back once a scene is in keeps the menu's memory where it was the game before.
    if (heapTrimIn_ > 0 && --heapTrimIn_ == 0) malloc_trim(0);
#endif
    Uint64 prepared = SDL_GetPerformanceCounter();
    const bool waitForArt =
        scene_->missingArt() > 0 && stats_.presented > 0 && secondsBetween(sceneEntry_, start) < kArtWait;
    // Slow motions (a pulsing button, a drifting cloud: within kSlowPixels of the frame last shown) are
    // drawn kSlowFrameSeconds apart at most: idling on a menu that breathes then costs a third of the
    // drawing. What is on screen is never further than kSlowPixels from the scene.
    const float slowPixels = kSlowPixels * std::max(1.0f, engine.camera().screenSize.y / 800.0f);
    const bool slowOnly = scene_->changed() && scene_->onlyMovedWithin(slowPixels) && stats_.presented > 0 &&
                          secondsBetween(lastPresent_, start) < kSlowFrameSeconds;
    // A new scene's first frame being drawn band by band goes on, whatever the frame looks like, and
    // is not presented until it is whole.
    const bool composing = scene_->composing();
    const bool show = composing || (!waitForArt && ((scene_->changed() && !slowOnly) || debug_.visible));
    if (show) {
        scene_->draw();
        if (debug_.visible)
            debug_.draw(scene_->context(engine.camera()), engine, timing(), scene_->art().stats(),
                        events_.pointer());
        // Drawn over the output, not into the scene: what it covered is copied again next frame.
        if (debug_.visible) scene_->outputChanged();
    }
    Uint64 drawn = SDL_GetPerformanceCounter();
    double work = secondsBetween(start, drawn);
    // The frame that ends a composition waits, like any entry frame, for pictures still being made
    // (one shown meanwhile): it stays drawn, not presented, until they are there or the wait is over.
    const bool presenting = show && !scene_->composing() && !(composing && waitForArt);
    if (presenting) {
        SDL_RenderPresent(renderer_);
        ++stats_.presented;
        lastPresent_ = start;
        // Once the window shows something, while the first scene's art is being made.
        if (!warmedUp_) {
            warmedUp_ = true;
            warmUpRenderer();
            scene_->outputChanged();
        }
    }
    Uint64 presented = SDL_GetPerformanceCounter();
    double present = secondsBetween(drawn, presented);
    lastFrameSeconds_ = secondsBetween(start, presented);
    parts_ = {secondsBetween(start, stepped), secondsBetween(stepped, prepared),
              secondsBetween(prepared, drawn), present, presenting};

    // Statistics: the first frame's (art loading) and the first second's frames are not typical.
    realTime_ += frame;
    ++stats_.frames;
    if (stats_.frames > 1) {
        frameSum_ += frame;
        workSum_ += work;
        presentSum_ += present;
        if (realTime_ > 1.0) stats_.worstWorkMs = std::max(stats_.worstWorkMs, work * 1000.0);
        stats_.averageFrameMs = frameSum_ * 1000.0 / static_cast<double>(stats_.frames - 1);
        stats_.averageWorkMs = workSum_ * 1000.0 / static_cast<double>(stats_.frames - 1);
        stats_.averagePresentMs = presentSum_ * 1000.0 / static_cast<double>(stats_.frames - 1);
    }
    recentFrame_[recentNext_] = frame * 1000.0;
    recentWork_[recentNext_] = work * 1000.0;
    recentNext_ = (recentNext_ + 1) % kRecent;
    recentCount_ = std::min(recentCount_ + 1, kRecent);
    return !(maxSeconds > 0.0 && engine.time() >= maxSeconds - 1e-9);
}

}  // namespace eng::sdl
