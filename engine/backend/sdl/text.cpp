#include "engine/backend/sdl/text.hpp"

#include <algorithm>
#include <cmath>

#include "platform/device/log.hpp"

namespace eng::sdl {

namespace {
// Runs and fonts not drawn for this many frames are dropped (about five seconds at 60 frames a second).
constexpr std::uint64_t kKeepFrames = 300;
}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
    if (fontFile_.empty()) fontFile_ = findFontFile("sans-serif:bold");
    if (TTF_Init() == 0) {
        ttfStarted_ = true;
    } else {
        platform::Log::line(std::string("text off: SDL_ttf did not start (") + TTF_GetError() + ")");
        fontFile_.clear();
        return;
    }
    if (fontFile_.empty()) {
        platform::Log::line(
            "text off: fontconfig found no font for sans-serif:bold (install fonts-dejavu-core)");
        return;
    }
    // Check the file once, so a bad font gives one line instead of one per size.
    if (TTF_Font* probe = TTF_OpenFont(fontFile_.c_str(), 16)) {
        fonts_[16] = {probe, frame_};
    } else {
        platform::Log::line("text off: cannot open font " + fontFile_ + " (" + TTF_GetError() + ")");
        fontFile_.clear();
    }
}

TextRenderer::~TextRenderer() {
    for (auto& [key, c] : runs_)
        if (c.run.texture) SDL_DestroyTexture(c.run.texture);
    for (auto& [px, f] : fonts_) TTF_CloseFont(f.font);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextRenderer::font(int px) {
    if (fontFile_.empty()) return nullptr;
    auto it = fonts_.find(px);
    if (it == fonts_.end()) {
        TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), px);
        if (!f) return nullptr;
        it = fonts_.emplace(px, Font{f, frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.font;
}

TextRenderer::Run TextRenderer::get(const std::string& text, int px, Align align) {
    px = std::clamp(px, 4, 1024);
    if (text.empty()) return {};
    bool multiline = text.find('\n') != std::string::npos;
    const int alignKey = multiline ? static_cast<int>(align) : 0;
    auto it = runs_.find(std::forward_as_tuple(text, px, alignKey));
    if (it != runs_.end()) {
        it->second.lastUsed = frame_;
        return it->second.run;
    }
    TTF_Font* f = font(px);
    if (!f) return {};
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = nullptr;
    if (multiline) {
        TTF_SetFontWrappedAlign(f, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
        s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
    } else {
        s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    }
    Run run;
    if (s) {
        run.texture = SDL_CreateTextureFromSurface(renderer_, s);
        run.w = s->w;
        run.h = s->h;
        SDL_FreeSurface(s);
        if (run.texture) {
            SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(run.texture, SDL_ScaleModeLinear);
        }
    }
    runs_[std::make_tuple(text, px, alignKey)] = {run, frame_};
    return run;
}

std::pair<int, int> TextRenderer::measure(const std::string& text, int px) {
    int lines = 1;
    std::size_t longest = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            longest = std::max(longest, i - start);
            start = i + 1;
            if (i < text.size()) ++lines;
        }
    }
    if (TTF_Font* f = font(std::clamp(px, 4, 1024))) {
        int w = 0;
        int h = 0;
        if (lines == 1 && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0) return {w, h};
        if (lines > 1) {
            Run r = get(text, px);
            return {r.w, r.h};
        }
    }
    return {static_cast<int>(std::lround(0.6 * px * static_cast<double>(longest))),
            static_cast<int>(std::lround(1.2 * px * lines))};
}

void TextRenderer::draw(const std::string& text, float x, float y, int px, SDL_Color color, Align align) {
    Run r = get(text, px, align);
    if (!r.texture) return;
    float left = align == Align::Left    ? x
                 : align == Align::Right ? x - static_cast<float>(r.w)
                                         : x - r.w * 0.5f;
    SDL_FRect dst{left, y - r.h * 0.5f, static_cast<float>(r.w), static_cast<float>(r.h)};
    SDL_SetTextureColorMod(r.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(r.texture, color.a);
    SDL_RenderCopyF(renderer_, r.texture, nullptr, &dst);
}

void TextRenderer::beginFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = runs_.begin(); it != runs_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.run.texture) SDL_DestroyTexture(it->second.run.texture);
            it = runs_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::sdl
