// Drawing without a display: a software renderer over a memory surface.
//
// Needs no X server and no video driver: SDL's software renderer draws into a surface that we own, and
// SDL_RenderReadPixels + IMG_SavePNG turn it into a picture. Screenshots (`--screenshot`) and the
// rendering tests use it; it draws exactly what the window draws, through the same SceneRenderer.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/backend/sdl/scene_renderer.hpp"

namespace eng::sdl {

class Offscreen {
  public:
    // `artDir`: the folder of the SVG files (default: the game's assets).
    Offscreen(int width, int height, std::string artDir = {});
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool ok() const { return scene_ != nullptr; }
    SceneRenderer& scene() { return *scene_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Draws one frame of the engine (the camera's screen becomes this surface's size).
    void render(Engine& engine);
    // The colour of a pixel of the last frame (read back through the renderer).
    SDL_Color pixel(int x, int y) const;
    // Writes the last frame as a PNG; false (with a log line) on failure.
    bool savePng(const std::string& file) const;

  private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace eng::sdl
