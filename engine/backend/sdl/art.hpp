// The art pipeline: sprite names to SVG files to textures, rasterised at the size they are drawn.
//
// Design note
// - A sprite's image is "kind" (assets/art/kind.svg as it is) or "kind#N" (the same file with line N of
//   assets/art/kind.pal substituted: its k-th colour replaces the placeholder colour #0000fk wherever that
//   placeholder is a whole attribute value, "none" hides the layer). Kinds are lower-case ascii letters,
//   digits and '_' only, so a name can never reach outside the art folder.
// - SDL2_image rasterises the substituted text (nanosvg) at the pixel size the sprite is drawn at, rounded
//   up to a step of a geometric ladder (six steps per doubling, so a texture is at most 12% larger than
//   drawn and a scale tween creates a bounded number of sizes). Textures are cached per (image, step
//   width, step height); when the cache passes its byte budget the least recently drawn textures go
//   (never those drawn in the last two frames: a scene bigger than the budget exceeds it rather than
//   rasterising again every frame).
// - Rasterising is slow for big pictures (a full-view background: about 60 ms at 800 pixels high, four
//   times that at 1600), so a window must not wait for it while the art is already on screen. A
//   window turns on the background worker: a picture that has any size cached draws with the nearest
//   one while a worker thread rasterises the new size; the texture is made on the main thread at the
//   start of a later frame. Only the newest size asked for each picture waits in the queue (a window
//   being resized asks for many). A picture shown for the first time is rasterised at once, so nothing
//   pops in late. A window may also cap the rasterising time per frame: past the cap, a picture with a
//   cached size draws with it for a frame or more. Screenshots and tests leave both off, so what they
//   draw does not depend on the machine's speed.
// - A missing file, a missing palette line or an SVG that does not rasterise draws a placeholder (a
//   magenta and white checker box with a dark outline) and writes one log line per image name; the game
//   goes on. A missing kind is looked up on disk once, not every frame.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng::sdl {

struct SpriteName {
    std::string kind;
    int variant = 0;  // 0: the file as it is
    bool valid = false;
};
// Splits "kind" or "kind#N"; `valid` is false for anything else.
SpriteName parseSpriteName(std::string_view image);

// A palette file: variant number -> replacement colours of #0000f1, #0000f2, ... in order.
struct Palette {
    std::map<int, std::vector<std::string>> variants;
    std::vector<int> badLines;  // 1-based numbers of lines that were neither comments nor variants
};
Palette parsePalette(std::string_view text);

// Replaces each placeholder colour #0000fK (K = 1..9) that is a whole quoted attribute value by the
// K-th colour of `colours`; placeholders beyond the list stay as they are.
std::string applyPalette(std::string_view svg, const std::vector<std::string>& colours);

// The raster size used for something drawn `pixels` wide: the next step of the ladder (at least 8).
int rasterStep(float pixels);

// The folder of the game's assets: $DRESSMAKER_ASSETS when set, else the build's asset folder.
std::string assetDirectory();

struct ArtStats {
    std::size_t textures = 0;        // cached textures (placeholder not counted)
    std::size_t bytes = 0;           // their pixel bytes (4 per pixel)
    std::size_t rasterisations = 0;  // SVG rasterisations since the library was made
    std::size_t missing = 0;         // image names drawn as placeholders
};

class ArtLibrary {
  public:
    // `artDir` holds the kind.svg and kind.pal files; textures are made for `renderer`.
    ArtLibrary(SDL_Renderer* renderer, std::string artDir);
    ~ArtLibrary();
    ArtLibrary(const ArtLibrary&) = delete;
    ArtLibrary& operator=(const ArtLibrary&) = delete;

    struct Picture {
        SDL_Texture* texture = nullptr;  // never null
        bool placeholder = false;
    };
    // The picture of `image` for drawing at about `w` x `h` pixels.
    Picture get(const std::string& image, float w, float h);
    // The SVG text of `image` after palette substitution; empty when missing (and logs like `get`).
    const std::string& svgText(const std::string& image);

    // Call once per drawn frame: ages the cache and resets the per-frame rasterising allowance.
    void beginFrame();
    // Rasterising time allowed per frame in seconds; 0 (the default) means no cap.
    void setFrameRasterBudget(double seconds) { rasterBudget_ = seconds; }
    // New sizes of pictures already shown are rasterised on a worker thread (off by default).
    void setBackgroundRasterising(bool on);
    // Sizes asked of the worker and not yet made into textures.
    std::size_t pendingRasters() const { return pending_.size(); }
    // Waits for the worker's queue to empty and takes its results (tests; a window never waits).
    void finishPending();
    // Pixel bytes kept; past it the least recently drawn textures go (not those of the last two frames).
    void setByteBudget(std::size_t bytes);
    ArtStats stats() const;
    const std::string& artDir() const { return dir_; }

  private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
    };
    struct Image {
        bool loaded = false;  // looked up on disk
        bool ok = false;      // has usable SVG text
        bool broken = false;  // rasterising failed
        std::string svg;
        std::map<std::pair<int, int>, Texture> sizes;
    };
    struct Kind {
        bool loaded = false;
        bool hasSvg = false;
        std::string svg;
        bool hasPalette = false;
        Palette palette;
    };
    Image& image(const std::string& name);
    Kind& kind(const std::string& name);
    void missing(const std::string& name, const std::string& why);
    SDL_Texture* rasterise(Image& img, const std::string& name, int w, int h);
    SDL_Texture* adopt(Image& img, const std::string& name, int w, int h, SDL_Surface* surface);
    void collectFinished();
    SDL_Texture* placeholder();
    void evict();

    SDL_Renderer* renderer_;
    std::string dir_;
    std::unordered_map<std::string, Image> images_;
    std::unordered_map<std::string, Kind> kinds_;
    std::set<std::string> reported_;
    SDL_Texture* placeholder_ = nullptr;
    std::uint64_t frame_ = 1;
    double rasterBudget_ = 0.0;
    double rasterSpent_ = 0.0;
    std::size_t byteBudget_ = std::size_t{192} << 20;
    std::size_t bytes_ = 0;
    std::size_t textures_ = 0;
    std::size_t rasterisations_ = 0;
    std::string empty_;
    class Worker;
    std::unique_ptr<Worker> worker_;
    std::set<std::pair<std::string, std::pair<int, int>>> pending_;  // (image, size) asked of the worker
};

}  // namespace eng::sdl
