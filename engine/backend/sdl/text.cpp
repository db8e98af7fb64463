#include "engine/backend/sdl/text.hpp"

#include <algorithm>
#include <cmath>

#include "platform/device/log.hpp"

namespace eng::sdl {

namespace {
// Fonts not used for this many frames are closed (about five seconds at 60 frames a second).
constexpr std::uint64_t kKeepFrames = 300;
// Runs not drawn for this many frames are dropped (two seconds), looked for every kSweepFrames: a
// counting text (the loading bar's percentage, 0 to 100 in 3.3 s) then keeps about a third of its
// numbers as textures, not all of them.
constexpr std::uint64_t kKeepRunFrames = 120;
constexpr std::uint64_t kSweepFrames = 20;
// Room made at the start: more runs than the busiest scene with a counting text keeps (a number a frame
// for kKeepRunFrames frames, and the scene's other texts), and more pixel sizes than any scene uses.
constexpr std::size_t kReservedRuns = 512;
constexpr std::size_t kReservedFonts = 16;
// Slots made ahead, free, each with room for a text of kSlotText bytes, and the least room a slot's text
// grows to: a new text (a label, a sign) finds a slot whose storage holds it instead of growing one.
constexpr std::size_t kMadeSlots = 160;
constexpr std::size_t kSlotText = 48;
}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
    chains_.fill(-1);
    runs_.reserve(kReservedRuns);
    fonts_.reserve(kReservedFonts);
    kept_.reserve(kReservedFonts);
    lasting_.reserve(kReservedFonts);
    lasting_.push_back(kReferencePx);
    line_.reserve(256);
    runs_.resize(kMadeSlots);
    for (std::size_t i = 0; i < kMadeSlots; ++i) {
        runs_[i].text.reserve(kSlotText);
        runs_[i].next = freeSlot_;
        freeSlot_ = static_cast<int>(i);
    }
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
    if (TTF_Font* probe = TTF_OpenFont(fontFile_.c_str(), kReferencePx)) {
        fonts_.push_back({kReferencePx, probe, frame_});
    } else {
        platform::Log::line("text off: cannot open font " + fontFile_ + " (" + TTF_GetError() + ")");
        fontFile_.clear();
    }
}

TextRenderer::~TextRenderer() {
    for (Cached& c : runs_)
        if (c.live && c.run.texture) SDL_DestroyTexture(c.run.texture);
    for (Font& f : fonts_) TTF_CloseFont(f.font);
    if (ttfStarted_) TTF_Quit();
}

void TextRenderer::keepFontForGood(int px) {
    if (lasting_.size() < kReservedFonts && std::find(lasting_.begin(), lasting_.end(), px) == lasting_.end())
        lasting_.push_back(px);
}

void TextRenderer::keepFont(int px) {
    if (kept_.size() < kReservedFonts && std::find(kept_.begin(), kept_.end(), px) == kept_.end())
        kept_.push_back(px);
}

TTF_Font* TextRenderer::font(int px) {
    if (fontFile_.empty()) return nullptr;
    for (Font& f : fonts_)
        if (f.px == px) {
            f.lastUsed = frame_;
            return f.font;
        }
    TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), px);
    if (!f) return nullptr;
    fonts_.push_back({px, f, frame_});
    return f;
}

std::uint64_t TextRenderer::keyHash(const std::string& text, int px, int align) {
    // FNV-1a over the bytes, then the size and the alignment.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    h = (h ^ static_cast<std::uint32_t>(px)) * 1099511628211ull;
    return (h ^ static_cast<std::uint32_t>(align)) * 1099511628211ull;
}

int TextRenderer::findRun(const std::string& text, int px, int align, std::uint64_t hash) const {
    for (int i = chains_[hash & (kChains - 1)]; i >= 0; i = runs_[static_cast<std::size_t>(i)].next) {
        const Cached& c = runs_[static_cast<std::size_t>(i)];
        if (c.hash == hash && c.px == px && c.align == align && c.text == text) return i;
    }
    return -1;
}

int TextRenderer::takeSlot(std::size_t length) {
    // A free slot whose storage holds the text, else the first free one.
    int* best = freeSlot_ >= 0 ? &freeSlot_ : nullptr;
    for (int* link = &freeSlot_; *link >= 0; link = &runs_[static_cast<std::size_t>(*link)].next)
        if (runs_[static_cast<std::size_t>(*link)].text.capacity() >= length) {
            best = link;
            break;
        }
    if (best) {
        const int slot = *best;
        *best = runs_[static_cast<std::size_t>(slot)].next;
        return slot;
    }
    runs_.emplace_back();  // past the most runs ever held at once: the only growth
    return static_cast<int>(runs_.size() - 1);
}

void TextRenderer::dropRun(int slot) {
    Cached& c = runs_[static_cast<std::size_t>(slot)];
    // Out of its chain.
    int* link = &chains_[c.hash & (kChains - 1)];
    while (*link != slot) link = &runs_[static_cast<std::size_t>(*link)].next;
    *link = c.next;
    if (c.run.texture) SDL_DestroyTexture(c.run.texture);
    c.run = {};
    c.text.clear();  // keeps its storage
    c.live = false;
    c.next = freeSlot_;
    freeSlot_ = slot;
    --liveRuns_;
}

void TextRenderer::releaseTextures() {
    for (std::size_t i = 0; i < runs_.size(); ++i)
        if (runs_[i].live) dropRun(static_cast<int>(i));
}

TextRenderer::Run TextRenderer::get(const std::string& text, int px, Align align) {
    px = std::clamp(px, 4, 1024);
    if (text.empty()) return {};
    bool multiline = text.find('\n') != std::string::npos;
    const int alignKey = multiline ? static_cast<int>(align) : 0;
    const std::uint64_t hash = keyHash(text, px, alignKey);
    if (const int found = findRun(text, px, alignKey, hash); found >= 0) {
        Cached& c = runs_[static_cast<std::size_t>(found)];
        c.lastUsed = frame_;
        return c.run;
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
    const int slot = takeSlot(text.size());
    Cached& c = runs_[static_cast<std::size_t>(slot)];
    // In the slot's own storage unless the text is longer than any it held.
    if (c.text.capacity() < text.size()) c.text.reserve(std::max(text.size(), kSlotText));
    c.text.assign(text);
    c.px = px;
    c.align = alignKey;
    c.hash = hash;
    c.run = run;
    c.lastUsed = frame_;
    c.live = true;
    int& chain = chains_[hash & (kChains - 1)];
    c.next = chain;
    chain = slot;
    ++liveRuns_;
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
        if (TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0) {
            if (lines == 1) return {w, h};
            // As SDL_ttf lays out a wrapped text with no wrap width: as wide as its widest line, one
            // line skip a line after the first, which is as high as the whole text's glyphs reach (at
            // least a line skip).
            const int skip = TTF_FontLineSkip(f);
            int widest = 0;
            start = 0;
            for (std::size_t i = 0; i <= text.size(); ++i) {
                if (i < text.size() && text[i] != '\n') continue;
                line_.assign(text, start, i - start);
                int lw = 0;
                int lh = 0;
                if (TTF_SizeUTF8(f, line_.c_str(), &lw, &lh) == 0) widest = std::max(widest, lw);
                start = i + 1;
            }
            return {widest, std::max(h, skip) + skip * (lines - 1)};
        }
    }
    return {static_cast<int>(std::lround(0.6 * px * static_cast<double>(longest))),
            static_cast<int>(std::lround(1.2 * px * lines))};
}

void TextRenderer::warmUp() {
    static const char kPrintable[] =
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
    if (TTF_Font* f = font(kReferencePx)) {
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(f, kPrintable, &w, &h);
    }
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
    if (held_ || frame_ % kSweepFrames != 0) return;
    for (std::size_t i = 0; i < runs_.size(); ++i)
        if (runs_[i].live && frame_ - runs_[i].lastUsed > kKeepRunFrames) dropRun(static_cast<int>(i));
    std::erase_if(fonts_, [this](const Font& f) {
        if (frame_ - f.lastUsed <= kKeepFrames) return false;
        if (std::find(kept_.begin(), kept_.end(), f.px) != kept_.end()) return false;
        if (std::find(lasting_.begin(), lasting_.end(), f.px) != lasting_.end()) return false;
        TTF_CloseFont(f.font);
        return true;
    });
}

}  // namespace eng::sdl
