// Text through SDL2_ttf, with the font found at run time by fontconfig.
//
// Design note
// - The font is fontconfig's match for "sans-serif:bold" (Debian's DejaVu Sans Bold); no font file ships
//   with the game. Without any font, texts are drawn as placeholder boxes and one log line says why.
// - A text is rendered once per (text, pixel size) in white and tinted when drawn, so a colour fade costs
//   nothing; runs not drawn for two seconds of frames are dropped, so a counting display does not grow
//   the cache without end. Fonts are opened per pixel size and kept while used; one reference size
//   stays open with its glyphs loaded, so fitting a text to a box guesses its size there and loads
//   glyphs at one new size only.
// - The cache allocates nothing in a steady frame, even for a text that changes every frame (a counter,
//   the loading bar's percentage): runs live in slots that are reused when dropped (a slot keeps its
//   text's storage, so a new text no longer than the old one is copied in place), found through a fixed
//   table of hash chains; slots, fonts and the free list are reserved up front and only grow past the
//   most ever held at once.
// - Size: `px` is the font's em size in pixels; a line of text is about 1.17 em high.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
    // The pixel size `text` takes at `px` (a guess of 0.6 em per letter and 1.2 em per line without font):
    // exactly the size `get` renders it at, lines and all, without rendering anything.
    std::pair<int, int> measure(const std::string& text, int px);
    // The em size whose font stays open for good with every printable ASCII letter's glyph loaded once
    // `warmUp` has run: measuring at it costs no glyph loading, so a layout that fits a text (an ad's
    // label) guesses its size from it and pays for one new size, not one per size tried. Loading a
    // label's glyphs at a size not seen before costs about 0.5 ms (DejaVu Sans Bold, hinted).
    static constexpr int kReferencePx = 16;
    void warmUp();
    // The font at `px` stays open for as long as the renderer, its glyphs loaded (sizes an overlay
    // warmed up for, which may show once in a while: an ad's label).
    void keepFontForGood(int px);

    // Draws `text` with its anchor (left edge, centre or right edge; vertical centre) at (x, y).
    void draw(const std::string& text, float x, float y, int px, SDL_Color color, Align align = Align::Left);

    // Call once per drawn frame: drops runs and fonts that were not used for a while.
    void beginFrame();

    std::size_t cachedRuns() const { return liveRuns_; }
    // Fonts open (one per pixel size in use lately, and those kept).
    std::size_t openFonts() const { return fonts_.size(); }
    // Lets go of every run's texture (each made again when next asked for), before `setRenderer`
    // replaces the renderer or after the renderer lost its textures.
    void releaseTextures();
    void setRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }
    // While held, `beginFrame` drops no run (a renderer drawing a frame it prepared a few frames ago
    // keeps its textures alive). `releaseTextures` still drops all.
    void holdRuns(bool on) { held_ = on; }
    // The font at `px` stays open once opened, however long it goes unused, until `clearKeptFonts`: a
    // scene asked ahead (the loading screen, between every two stages) finds its fonts open (opening one
    // is about 8 ms on the main thread).
    void keepFont(int px);
    void clearKeptFonts() { kept_.clear(); }

  private:
    TTF_Font* font(int px);
    static std::uint64_t keyHash(const std::string& text, int px, int align);
    // The slot of the run for (text, px, align), or -1.
    int findRun(const std::string& text, int px, int align, std::uint64_t hash) const;
    int takeSlot(std::size_t length);  // a free slot (one whose storage holds `length` if any)
    void dropRun(int slot);

    struct Cached {
        std::string text;  // kept when the slot is freed: its storage serves the next text put here
        int px = 0;
        int align = 0;
        std::uint64_t hash = 0;
        Run run;
        std::uint64_t lastUsed = 0;
        int next = -1;  // the next slot in the same hash chain, or the next free slot
        bool live = false;
    };
    struct Font {
        int px = 0;
        TTF_Font* font = nullptr;
        std::uint64_t lastUsed = 0;
    };
    static constexpr std::size_t kChains = 256;  // a power of two

    SDL_Renderer* renderer_;
    std::string fontFile_;
    bool ttfStarted_ = false;
    std::vector<Cached> runs_;
    std::array<int, kChains> chains_;  // the first slot of each hash chain, or -1
    int freeSlot_ = -1;                // the first free slot (chained through `next`), or -1
    std::size_t liveRuns_ = 0;
    std::vector<Font> fonts_;
    std::vector<int> kept_;     // pixel sizes kept open (capacity reserved)
    std::vector<int> lasting_;  // pixel sizes kept open for good (capacity reserved)
    std::uint64_t frame_ = 1;
    bool held_ = false;  // holdRuns
    std::string line_;   // measure's copy of one line of a text (storage reserved)
};

}  // namespace eng::sdl
