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
//   times that at 1600), so a window must never wait for it. A window turns on the background
//   rasteriser: every size not cached is rasterised off the frame while the nearest cached size of the
//   picture stands in; a picture with no size cached yet draws nothing until it is made (`pending`), and
//   the window holds the last frame on screen meanwhile at a scene's entry. The texture is made on the
//   main thread at the start of a later frame. Sizes asked for by a frame go before prefetched ones;
//   only the newest size asked for each picture waits in the queue (a window being resized asks for
//   many). In a scene's first half second (`sceneStarted`) only pictures with nothing to draw yet become
//   textures: making a texture of a big picture costs a software GL milliseconds (20 ms for one the size
//   of a 3840 x 2160 screen), and a new size of a picture already drawn can wait. Screenshots and tests leave
//   it off (everything is rasterised at once, in the frame), so what they draw does not depend on the
//   machine's speed.
// - The background rasteriser runs on worker threads where the build has threads (below the main
//   thread's priority on Linux: a frame being drawn, by a software GL on every core, goes first); without
//   them (a browser build: __EMSCRIPTEN__, or DRESSMAKER_NO_THREADS) the same queue is worked through on the
//   main thread at the start of each frame, for at most the per-frame rasterising time (at least one picture
//   a frame, so the queue always moves).
// - Prefetching: a renderer that knows what comes next (the loading screen knows the next scene) asks
//   for pictures at the sizes they will be drawn before they are drawn. Prefetched textures are kept
//   through one trim even if not drawn yet.
// - Sharp and cheap idle frames: where a picture has been drawn at the same pixel size for a while
//   (`setExactSizes`), it is rasterised again at exactly that size, which a renderer can draw with
//   nearest sampling; the ladder texture it replaces goes once it is no longer drawn. A picture seen
//   for the first time is made at its exact size straight away (most are at rest when they first show),
//   so a still picture is made once, not at a ladder size first and again twenty frames later. A picture with
//   no transparent pixel is marked opaque, so a renderer can draw it without blending.
// - Memory: the byte budget (LRU eviction, never the textures of the last two frames) and `trim`, which
//   drops everything not drawn since `sceneStarted` except what was prefetched since the scene before;
//   a window calls them at each scene change, so the cache holds the art of the scene on screen and of
//   the next one, not everything seen since start-up. Textures let go of are destroyed a few a frame;
//   a big one waits while a picture of its size is being made and is filled with it instead (every
//   scene's background is drawn at one size: making a texture that size is 20 ms on a software GL at
//   3840 x 2160, filling one 5 ms), except while textures are held. The biggest one the trim lets go
//   of (the background), when over 4 MB, waits until the next scene's pictures have been asked for
//   (`sceneAskedAhead`, two seconds at most): a scene that knows what comes next may ask a little after
//   its trim.
// - Texts: a kind's file text is read once and kept (kinds are never forgotten, and their records never
//   move: a node-based map). A picture holds no text of its own: it refers to its kind's text and, for a
//   variant, to its palette line's colours. The text to rasterise is made where it is rasterised: a
//   worker thread puts the colours in into a buffer of its own, the main thread (no threads, or a picture
//   made in the frame) into the library's; both keep their capacity, so once they have held the largest
//   text, making one allocates nothing. A plain kind is rasterised from its file text in place.
// - A frame that asks for a new size of a picture (one scaling) or collects finished pictures allocates
//   nothing once the library has seen the picture: a job names the picture by the library's record and
//   its kind's text and colours (which never change once read), the queues keep their capacity, and the
//   nodes of the sizes cached and asked come from a free list of the library's own (`NodePool`). A
//   picture shown again after a trim (a scene visited again) allocates nothing either: its record, its
//   kind and its palette are still there.
// - A missing file, a missing palette line or an SVG that does not rasterise draws a placeholder (a
//   magenta and white checker box with a dark outline) and writes one log line per image name; the game
//   goes on. A missing kind is looked up on disk once, not every frame.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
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
// The same into `out` (its text replaced, its capacity kept: no allocation once it has held as much).
void applyPalette(std::string_view svg, const std::vector<std::string>& colours, std::string& out);

// The raster size used for something drawn `pixels` wide: the next step of the ladder (at least 8).
int rasterStep(float pixels);

// The folder of the game's assets: $DRESSMAKER_ASSETS when set, else the build's asset folder.
std::string assetDirectory();

// Whether this build rasterises on worker threads (a browser build has none).
#if defined(__EMSCRIPTEN__) || defined(DRESSMAKER_NO_THREADS)
inline constexpr bool kArtThreads = false;
#else
inline constexpr bool kArtThreads = true;
#endif

struct ArtStats {
    std::size_t textures = 0;        // cached textures (placeholder not counted)
    std::size_t bytes = 0;           // their pixel bytes (4 per pixel)
    std::size_t rasterisations = 0;  // SVG rasterisations since the library was made
    std::size_t missing = 0;         // image names drawn as placeholders
    std::size_t textBytes = 0;    // the kinds' SVG file texts read, and the buffers the variants are made in
    std::size_t doomed = 0;       // textures let go of and not destroyed yet (a few go each frame)
    std::size_t doomedBytes = 0;  // their pixel bytes
    std::size_t refilled = 0;     // pictures filled into a texture let go of instead of a new one
};

class ArtLibrary {
  public:
    // `artDir` holds the kind.svg and kind.pal files; textures are made for `renderer`.
    ArtLibrary(SDL_Renderer* renderer, std::string artDir);
    ~ArtLibrary();
    ArtLibrary(const ArtLibrary&) = delete;
    ArtLibrary& operator=(const ArtLibrary&) = delete;

    struct Picture {
        SDL_Texture* texture = nullptr;  // null only while `pending`
        bool placeholder = false;
        bool pending = false;  // being rasterised in the background, nothing cached yet: draw nothing
        bool opaque = false;   // no transparent pixel
        int w = 0;             // the texture's size in pixels
        int h = 0;
    };
    // The picture of `image` for drawing at about `w` x `h` pixels.
    Picture get(const std::string& image, float w, float h);
    // Asks for `image` at the size it will be drawn (as `get` would be asked), in the background; at
    // once when the background rasteriser is off. Cached sizes are only marked as wanted.
    void prefetch(const std::string& image, float w, float h);
    // The SVG text of `image` after palette substitution; empty when missing (and logs like `get`).
    // For a variant it is made into the library's own buffer: main thread only, and good until the
    // next call or the next picture rasterised in a frame.
    const std::string& svgText(const std::string& image);

    // Call once per drawn frame: ages the cache and resets the per-frame rasterising allowance.
    void beginFrame();
    // Rasterising time allowed per frame in seconds; 0 (the default) means no cap.
    void setFrameRasterBudget(double seconds) { rasterBudget_ = seconds; }
    // Time allowed per frame for making textures of finished background pictures (at least one a frame;
    // 3 ms by default). In a scene's first 30 frames (after `sceneStarted`) only pictures with no size
    // made yet become textures; new sizes of pictures already drawn wait for those frames to pass.
    void setFrameUploadBudget(double seconds) { uploadBudget_ = seconds; }
    // New sizes of pictures already shown are rasterised in the background (off by default).
    void setBackgroundRasterising(bool on);
    // Pictures never shown before are rasterised in the background too (off by default; needs the
    // background rasteriser): `get` returns `pending` until they are made.
    void setFirstSightInBackground(bool on) { firstSightBackground_ = on; }
    // Worker threads of the background rasteriser (taken when it is turned on; 0: none, the queue is
    // worked through on the main thread in `beginFrame`). Builds without threads always use 0.
    void setRasterThreads(int n) { threads_ = kArtThreads ? std::max(0, n) : 0; }
    // Pictures drawn at one size for a while are rasterised again at exactly that size (off by default).
    void setExactSizes(bool on) { exactSizes_ = on; }
    // The pictures of a scene to come have all been `prefetch`ed: the biggest texture the trim let go
    // of stops waiting for them (one the size of a picture being made still waits to be filled with it).
    void sceneAskedAhead();
    // Marks the start of a scene, whose first frame is the next one (for `trim`).
    void sceneStarted();
    // Drops every texture not drawn since `sceneStarted`, except those prefetched since the scene
    // before it. (Pictures hold no text: the kinds' file texts stay, as do the records of pictures.)
    void trim();
    // Sizes asked of the worker and not yet made into textures.
    std::size_t pendingRasters() const { return pending_; }
    // Waits for the worker's queue to empty and takes its results (tests; a window never waits).
    void finishPending();
    // Pixel bytes kept; past it the least recently drawn textures go (not those of the last two frames).
    void setByteBudget(std::size_t bytes);
    ArtStats stats() const;
    // How many sizes of `image` are cached or asked of the background rasteriser (0: none, or never seen).
    std::size_t sizesOf(const std::string& image) const;
    const std::string& artDir() const { return dir_; }
    // Lets go of every texture at once: the renderer is about to be replaced (`setRenderer`), or has
    // lost its textures. The kinds' texts stay; each picture is made again when next asked for.
    void releaseTextures();
    void setRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }
    // While held, no texture is destroyed (those let go of wait in their queue): a renderer drawing a
    // frame it prepared a few frames ago keeps its textures alive. `releaseTextures` still destroys all.
    void holdTextures(bool on) { held_ = on; }

  private:
    // A free list of equal blocks for the nodes of the cache's small maps (the sizes of a picture, the
    // sizes asked of the background rasteriser): a frame that asks for a new size or collects a finished
    // picture takes a node from the list instead of the heap. Blocks come in chunks and go back to the
    // list, never to the heap, until the library goes.
    class NodePool {
      public:
        static constexpr std::size_t kBlock = 128;  // bytes; larger requests go to the heap
        NodePool() { grow(); }
        ~NodePool();
        NodePool(const NodePool&) = delete;
        NodePool& operator=(const NodePool&) = delete;
        void* take();
        void give(void* p);

      private:
        void grow();
        struct Free {
            Free* next;
        };
        Free* free_ = nullptr;
        std::vector<void*> chunks_;
    };
    template <typename T>
    struct PoolAllocator {
        using value_type = T;
        NodePool* pool = nullptr;
        explicit PoolAllocator(NodePool* p) : pool(p) {}
        template <typename U>
        PoolAllocator(const PoolAllocator<U>& other) : pool(other.pool) {}
        static constexpr bool pooled(std::size_t n) {
            return n == 1 && sizeof(T) <= NodePool::kBlock && alignof(T) <= alignof(std::max_align_t);
        }
        T* allocate(std::size_t n) {
            return static_cast<T*>(pooled(n) ? pool->take() : ::operator new(n * sizeof(T)));
        }
        void deallocate(T* p, std::size_t n) {
            if (pooled(n))
                pool->give(p);
            else
                ::operator delete(p);
        }
        template <typename U>
        bool operator==(const PoolAllocator<U>& other) const {
            return pool == other.pool;
        }
    };
    template <typename V>
    using SizeMap = std::map<std::pair<int, int>, V, std::less<std::pair<int, int>>,
                             PoolAllocator<std::pair<const std::pair<int, int>, V>>>;

    struct Texture {
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
        std::uint64_t prefetched = 0;  // the frame it was last prefetched in (0: never)
        bool opaque = false;
        bool superseded = false;  // an exact size of the picture replaced it: goes once not drawn
    };
    struct Asked {
        bool exact = false;       // an exact size (not a ladder step)
        bool soon = false;        // asked for by a frame (not only prefetched)
        std::uint64_t frame = 0;  // the frame it was last asked in
    };
    struct Image {
        explicit Image(NodePool* pool) : sizes(PoolAllocator<int>(pool)), asked(PoolAllocator<int>(pool)) {}
        const std::string* name = nullptr;  // its key in `images_` (nodes there never move)
        bool loaded = false;                // looked up on disk
        bool ok = false;                    // has usable SVG text
        bool broken = false;                // rasterising failed
        // Set once when loaded, read by the background rasteriser: its kind's file text, and for a
        // variant its palette line's colours (null: the file as it is).
        const std::string* svg = nullptr;
        const std::vector<std::string>* colours = nullptr;
        SizeMap<Texture> sizes;
        SizeMap<Asked> asked;  // sizes asked of the background rasteriser and not made into textures yet
        std::pair<int, int> lastAsk{};  // the exact pixel size last asked for, and for how many frames
        int askFrames = 0;
    };
    struct Kind {
        bool loaded = false;
        bool hasSvg = false;
        std::string svg;
        bool hasPalette = false;
        Palette palette;
    };
    Image& image(const std::string& name);
    Kind& kind(std::string_view name);
    void missing(const std::string& name, const std::string& why);
    Texture* rasterise(Image& img, int w, int h);
    std::string_view textOf(const Image& img);  // in the library's buffer for a variant
    Texture* adopt(Image& img, int w, int h, SDL_Surface* surface, bool opaque, bool exact);
    void request(Image& img, int w, int h, bool soon, bool exact);
    void forget(Image& img, std::pair<int, int> size);  // no longer asked of the background rasteriser
    void collectFinished(double seconds);
    static double secondsSince(std::uint64_t counter);
    SDL_Texture* placeholder();
    void evict();
    void dropSuperseded();
    void drop(Image& img, SizeMap<Texture>::iterator it);
    Picture picture(Texture& t, const std::pair<int, int>& size);

    SDL_Renderer* renderer_;
    std::string dir_;
    NodePool pool_;  // before the maps whose nodes it holds
    std::unordered_map<std::string, Image> images_;
    // Kinds by name, found by a view of a sprite name's kind; never erased: pictures refer to their texts.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Kind, NameHash, std::equal_to<>> kinds_;
    std::set<std::string> reported_;
    SDL_Texture* placeholder_ = nullptr;
    std::uint64_t frame_ = 1;
    double rasterBudget_ = 0.0;
    double rasterSpent_ = 0.0;
    double uploadBudget_ = 0.003;
    std::size_t byteBudget_ = std::size_t{192} << 20;
    std::size_t bytes_ = 0;
    std::size_t textures_ = 0;
    std::size_t rasterisations_ = 0;
    std::size_t refilled_ = 0;
    std::string empty_;
    std::string text_;  // the main thread's buffer for a variant's text (capacity kept)
    class Worker;
    std::unique_ptr<Worker> worker_;
    struct Finished;                  // a picture the background rasteriser has made
    std::vector<Finished> finished_;  // made, waiting to become textures (capacity kept)
    struct Doomed {
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        int w = 0;  // the size it was asked at (its pixels may keep the picture's shape)
        int h = 0;
        std::uint64_t keepUntil = 0;  // the trim's biggest waits until then at most
    };
    void destroyDoomed();
    bool awaited(int w, int h) const;
    SDL_Texture* refill(SDL_Surface* surf);
    std::vector<Doomed> doomed_;                 // dropped, destroyed a few a frame (capacity kept)
    std::vector<std::pair<int, int>> replaced_;  // queued sizes a new request replaced (capacity kept)
    std::size_t pending_ = 0;                    // sizes asked of the background rasteriser, all pictures
    bool firstSightBackground_ = false;
    bool exactSizes_ = false;
    bool held_ = false;  // holdTextures
    int threads_ = kArtThreads ? 2 : 0;
    std::size_t superseded_ = 0;
    std::uint64_t sceneFrame_ = 0;      // the frame the scene on screen started in
    std::uint64_t lastSceneFrame_ = 0;  // the frame the scene before it started in
};

}  // namespace eng::sdl
