#include "engine/backend/sdl/offscreen.hpp"

#include <SDL_image.h>

#include "platform/device/log.hpp"

namespace eng::sdl {

Offscreen::Offscreen(int width, int height, std::string artDir) : width_(width), height_(height) {
    if (artDir.empty()) artDir = assetDirectory() + "/art";
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        platform::Log::line(std::string("offscreen: no surface (") + SDL_GetError() + ")");
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        platform::Log::line(std::string("offscreen: no software renderer (") + SDL_GetError() + ")");
        return;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_, std::move(artDir));
}

Offscreen::~Offscreen() {
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::render(Engine& engine) {
    if (!scene_) return;
    scene_->render(engine);
    SDL_RenderPresent(renderer_);
}

SDL_Color Offscreen::pixel(int x, int y) const {
    SDL_Color c{0, 0, 0, 0};
    if (!renderer_ || x < 0 || y < 0 || x >= width_ || y >= height_) return c;
    SDL_Rect r{x, y, 1, 1};
    Uint32 v = 0;
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &v, 4) != 0) return c;
    c.a = static_cast<Uint8>(v >> 24);
    c.r = static_cast<Uint8>(v >> 16);
    c.g = static_cast<Uint8>(v >> 8);
    c.b = static_cast<Uint8>(v);
    return c;
}

bool Offscreen::savePng(const std::string& file) const {
    if (!renderer_) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    // The view is opaque; keep the PNG opaque whatever a blend left in the alpha channel.
    if (ok) {
        for (int y = 0; y < height_; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
            for (int x = 0; x < width_; ++x) row[x] |= 0xff000000u;
        }
        ok = IMG_SavePNG(shot, file.c_str()) == 0;
    }
    if (!ok) platform::Log::line("screenshot: could not write " + file + " (" + SDL_GetError() + ")");
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace eng::sdl
