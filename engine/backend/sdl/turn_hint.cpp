#include "engine/backend/sdl/turn_hint.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <string_view>

namespace eng::sdl {

namespace {

// 200 x 150: the phone standing on the left, the arrow over the top, the phone lying on the right with
// the game's wide picture (a play sign) on its screen. Light strokes and fills for the dark bars.
constexpr std::string_view kPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="150" viewBox="0 0 200 150">)"
    R"(<rect x="14" y="40" width="52" height="92" rx="10" fill="#fff4e0" stroke="#3b2a4a" stroke-width="5"/>)"
    R"(<rect x="22" y="52" width="36" height="64" rx="4" fill="#7fd1c7"/>)"
    R"(<circle cx="40" cy="124" r="4" fill="#3b2a4a"/>)"
    R"(<path d="M44 30 Q92 -6 140 36" fill="none" stroke="#3b2a4a" stroke-width="15" stroke-linecap="round"/>)"
    R"(<path d="M44 30 Q92 -6 140 36" fill="none" stroke="#ffca28" stroke-width="8" stroke-linecap="round"/>)"
    R"(<path d="M126 46 L154 50 L148 22 Z" fill="#ffca28" stroke="#3b2a4a" stroke-width="4" stroke-linejoin="round"/>)"
    R"(<rect x="92" y="70" width="100" height="58" rx="10" fill="#fff4e0" stroke="#3b2a4a" stroke-width="5"/>)"
    R"(<rect x="104" y="78" width="72" height="42" rx="4" fill="#7fd1c7"/>)"
    R"(<circle cx="184" cy="99" r="4" fill="#3b2a4a"/>)"
    R"(<path d="M133 88 L133 110 L152 99 Z" fill="#ffffff" stroke="#3b2a4a" stroke-width="3" stroke-linejoin="round"/>)"
    R"(</svg>)";
constexpr int kPictureW = 200;
constexpr int kPictureH = 150;

}  // namespace

TurnHint::~TurnHint() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void TurnHint::releaseTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

SDL_Rect TurnHint::placement(int outputW, int outputH, const SDL_Rect& view) {
    if (outputH <= outputW) return {};
    const int bar = view.y;  // the view is centred: the bar above it
    // As large as fits in 80% of the bar's height and 70% of its width, keeping the picture's shape.
    const double scale = std::min(bar * 0.8 / kPictureH, outputW * 0.7 / kPictureW);
    const int w = static_cast<int>(kPictureW * scale), h = static_cast<int>(kPictureH * scale);
    if (h < 40) return {};  // too small to read as a picture
    return {(outputW - w) / 2, (bar - h) / 2, w, h};
}

void TurnHint::draw(int outputW, int outputH, const SDL_Rect& view) {
    const SDL_Rect at = placement(outputW, outputH, view);
    if (at.w <= 0 || at.h <= 0) return;
    if (!texture_ || w_ != at.w || h_ != at.h) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        w_ = at.w;
        h_ = at.h;
        SDL_RWops* rw = SDL_RWFromConstMem(kPicture.data(), static_cast<int>(kPicture.size()));
        SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, at.w, at.h) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (surface) {
            texture_ = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
            if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        }
    }
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, &at);
}

}  // namespace eng::sdl
