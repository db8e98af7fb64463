// Text through SDL2_ttf, with the font found at run time by fontconfig.
//
// Design note
// - The font is fontconfig's match for "sans-serif:bold" (Debian's DejaVu Sans Bold); no font file ships
//   with the game. Without any font, texts are drawn as placeholder boxes and one log line says why.
// - A text is rendered once per (text, pixel size) in white and tinted when drawn, so a colour fade costs
//   nothing; runs not drawn for a few seconds of frames are dropped, so a counting display does not grow
//   the cache without end. Fonts are opened per pixel size and kept while used.
// - Size: `px` is the font's em size in pixels; a line of text is about 1.17 em high.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace eng::sdl {

// The file of the best match for `pattern` (e.g. "sans-serif:bold"), or "" when none: fontconfig's
// answer on the desktop, the font shipped with the page in the browser.
std::string findFontFile(const std::string& pattern);

class TextRenderer {
  public:
    // Finds the game's font unless a file is given.
    explicit TextRenderer(SDL_Renderer* renderer, std::string fontFile = {});
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool hasFont() const { return !fontFile_.empty(); }
    const std::string& fontFile() const { return fontFile_; }

    struct Run {
        SDL_Texture* texture = nullptr;  // white text on transparent; null for empty text or no font
        int w = 0;
        int h = 0;
    };
    enum class Align { Left, Center, Right };

    // The text rendered at an em size of `px` pixels (lines split at '\n', aligned as `align`).
    Run get(const std::string& text, int px, Align align = Align::Center);
    // The pixel size `text` takes at `px` (a guess of 0.6 em per letter and 1.2 em per line without font).
    std::pair<int, int> measure(const std::string& text, int px);

    // Draws `text` with its anchor (left edge, centre or right edge; vertical centre) at (x, y).
    void draw(const std::string& text, float x, float y, int px, SDL_Color color, Align align = Align::Left);

    // Call once per drawn frame: drops runs and fonts that were not used for a while.
    void beginFrame();
    std::size_t cachedRuns() const { return runs_.size(); }

  private:
    TTF_Font* font(int px);
    struct Cached {
        Run run;
        std::uint64_t lastUsed = 0;
    };
    struct Font {
        TTF_Font* font = nullptr;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::string fontFile_;
    bool ttfStarted_ = false;
    std::map<std::tuple<std::string, int, int>, Cached, std::less<>> runs_;  // looked up without a copy
    std::map<int, Font> fonts_;
    std::uint64_t frame_ = 1;
};

}  // namespace eng::sdl
