// Draws the engine's world with an SDL renderer: letterboxed view, sprites, particles, UI, overlays.
//
// Design note
// - The camera's view (its aspect, 10 world units high) is fitted into the output and centred; the rest
//   is letterbox bars. Drawing happens at the output's own pixels (the drawable size on high-DPI
//   screens), never through a scaled logical size, so edges stay sharp; the art is rasterised for the
//   pixel size each sprite takes.
// - Sprites and particle systems share one order: higher sorting order on top; at equal order the nearer
//   object (smaller world z) on top; then the later created object; then the later component.
// - A sprite's rectangle is its size times the object's world scale, centred on the object's world
//   position and turned by its world z angle. A negative scale or `flipX` mirrors it; a y angle squashes
//   it horizontally by cos(y) (a card turning over), mirroring it past 90 degrees; the picture is
//   rasterised for the unturned size, so a turning card does not fill the cache with widths. Colour
//   tints the picture and alpha blends it.
// - Particles are drawn in world space with the system's sprite, their size and colour lerped from the
//   start to the end values by age.
// - The UI layer is drawn above every sprite, by the UI elements' own sorting order (then creation
//   order): images (filled from the left when `filled`) and texts; buttons draw nothing of their own.
// - On an output taller than wide the bar above the view shows a picture suggesting to turn the device
//   (turn_hint.hpp); it goes as soon as the output is wider than tall.
// - Overlay drawers run after the UI, over the whole output: the app draws what is not part of the scene
//   through them (simulated ads, the debug overlay).
// - A frame is made in two halves: `prepare` finds what to draw (every picture looked up, every
//   rectangle placed) into a list of draw commands kept from frame to frame, `draw` hands them to SDL.
//   Between the two a window can see whether the frame differs from the last one shown (`changed`: any
//   picture, colour or blend different, or any rectangle moved or turned by more than half a pixel since
//   the frame last drawn, or an overlay's signature different) and whether pictures are still being
//   rasterised (`missingArt`), and skip drawing and presenting. Slow motions are then drawn at a lower
//   rate (when they have moved half a pixel); an identical frame is not drawn at all.
// - Cheap drawing: a picture drawn unturned within 2% of its texture's size is sampled nearest (no
//   filtering: the same pixels, less work); an opaque picture drawn at full alpha is drawn without
//   blending. A texture whose sampling changes is switched between two batches of SDL's queued draws,
//   with the GL renderers' idea of the bound texture let go (setSampling): SDL sets it at once, and the
//   batch's first draw would otherwise sample the texture just switched. The lists of the frame are
//   member buffers sorted in place: a steady frame allocates nothing.
// - Partial redraw (`setPartialRedraw`, a window's choice): the scene is drawn into a texture of the
//   output's size kept from frame to frame. A frame redraws only where it differs from the frame last
//   drawn: the old and new rectangles of every draw command not found unchanged, in the same order, in
//   both frames, merged into a few rectangles, each redrawn from the view's colour up with the renderer
//   clipped to it. The texture is then copied to the output (opaque, nearest) and the overlays are drawn
//   over it there, whole, every frame drawn: an overlay never needs to say where it draws, and what it
//   drew never stays in the texture. A new output size, a forced redraw, a change of view, a texture
//   just made or lost (SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET: `targetsReset`) redraw the
//   whole scene into the texture. Damage covering most of the view is drawn whole straight into the
//   output (a pass and a copy would cost more than the pass alone), and the texture, left behind, is
//   drawn whole again with the next frame of little damage. Where render targets are not supported
//   every frame is drawn whole straight into the output.
// - Where the output keeps its pixels from one present to the next (`setOutputKept`: the window found a
//   back buffer that is copied out, not swapped; kept_output.hpp), no texture is kept at all: a frame
//   redraws its damaged rectangles straight into the output, the scene and then the overlays clipped to
//   each; overlays that changed are drawn again where they draw and where they drew (the scene under
//   them too) when they say where (`OverlayArea`), else that frame is drawn whole, as is a large damage,
//   a new view, or anything else drawn on the
//   output (`outputChanged`: the debug overlay, the renderer's warm-up). That saves the
//   output's size in texture memory and a pass a frame. Overlay drawers leave the clip rectangle as they
//   find it.
// - A new scene's first frame, spread (`spreadSceneEntries`, a window's choice): with partial redraw on,
//   the first frame prepared after a scene load (same output, same view, not a forced redraw) needs the
//   whole view drawn, several times a usual frame. Its commands are kept aside and drawn band by band
//   (horizontal bands of the output, each from the letterbox and the view's colour up, the renderer
//   clipped to it, every command reaching into it) into the kept scene, or straight into a kept output
//   with the overlays clipped to each band, a band a frame, over at most kMaxEntryBands frames, each
//   band waited for (a pixel read back) so that its cost falls in its own frame, none in the frame shown.
//   Meanwhile nothing is presented (`composing`: the window keeps showing the frame last presented and calls
//   `draw` each frame to go on), the world steps on, and the art and text caches destroy no texture
//   (`holdTextures`, `holdRuns`), so every picture the kept commands name lives until the last band. Once the
//   last band is drawn, the next frame's `draw` makes the kept frame the frame last drawn and goes on as any
//   other frame (what moved meanwhile, drawn against it), to be presented; when what moved covers most
//   of the view, the composed frame is presented as it is and the frame after draws what moved. A child
//   sees the frame before a few frames longer (kMaxEntryBands + 1 at most), then the new scene whole. A
//   forced redraw, a new view or output size, lost textures, or anything else drawn on a kept output let the
//   composition go: that frame is drawn whole as before. The first scene a renderer draws, and an output of
//   at most one band's pixels, are drawn at once. Without render targets every frame is drawn whole straight
//   into the output, entries too: there is no kept scene to compose into.
// - A scene is drawn once its scripts have started (`holdUnstartedScenes`, a window's choice): the frame
//   of its load, its objects as built, would show for one frame the pictures its scripts replace at
//   their start, and would have them made.
// - Art memory (`fitArtToScreen`): the art cache's budget is a number of screens of pixels of the
//   output, and at each scene change, two frames in (before a loading screen prefetches what comes next), the
//   art no longer drawn (and not prefetched for it) is dropped.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/sdl/art.hpp"
#include "engine/backend/sdl/text.hpp"
#include "engine/backend/sdl/turn_hint.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/ui.hpp"

namespace eng::sdl {

// Colours of the bars around the view, and of the view where nothing is drawn.
constexpr SDL_Color kLetterboxColor{24, 16, 32, 255};
constexpr SDL_Color kViewClearColor{255, 250, 244, 255};

// One sprite or particle to draw, in world terms.
struct SpriteDraw {
    const std::string* image = nullptr;  // valid until the world changes
    Vec2 center{};
    Vec2 size{};         // world units; a negative side mirrors the picture on that axis
    Vec2 unturned{};     // the size before the turn about y: the picture is rasterised for this size
    float angle = 0.0f;  // degrees, counter-clockwise
    Color color{};
    int order = 0;
    float z = 0.0f;
    std::uint64_t creation = 0;
    std::uint32_t component = 0;
    const GameObject* object = nullptr;
    bool particle = false;
    std::uint32_t sequence = 0;  // collection order, the last tie-break (particles keep their birth order)
};

// Every visible sprite and particle of the world, first drawn first.
std::vector<SpriteDraw> collectSprites(const World& world);
// The same into `out` (cleared first), without allocating once it has grown.
void collectSprites(const World& world, std::vector<SpriteDraw>& out);

// Every visible UI image and text, first drawn first.
struct UiDraw {
    const Component* element = nullptr;  // a UIImage or a UIText
    int order = 0;
    std::uint64_t creation = 0;
    std::uint32_t component = 0;
};
std::vector<UiDraw> collectUi(const World& world);
void collectUi(const World& world, std::vector<UiDraw>& out);

// One call to SDL of a prepared frame: a texture copy or a filled rectangle.
struct DrawCommand {
    SDL_Texture* texture = nullptr;  // null: fill `dst` with `color`
    SDL_Rect src{};
    bool wholeSource = true;
    SDL_FRect dst{};
    double angle = 0.0;  // degrees clockwise, as SDL takes it
    SDL_FPoint pivot{};
    bool hasPivot = false;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    bool blend = true;
    bool nearest = false;
};
// The output pixels a command may touch: its rectangle turned about its pivot, rounded outwards and grown
// by a pixel on every side for filtering and the rasteriser's rounding.
SDL_Rect commandBounds(const DrawCommand& c);
// Whether two commands draw exactly the same pixels (no tolerance).
bool identical(const DrawCommand& a, const DrawCommand& b);

// Whether two prepared frames look the same: the same pictures, colours and blending in the same order,
// no rectangle moved, resized or turned by more than `pixels`.
bool sameFrame(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b, float pixels = 0.5f);

// What an overlay drawer knows of the frame it draws over.
struct OverlayContext {
    SDL_Renderer* renderer = nullptr;
    SDL_Rect viewport{};  // the camera's view in output pixels
    int outputWidth = 0;  // the whole output in pixels
    int outputHeight = 0;
    float pixelsPerUnit = 1.0f;  // output pixels per world unit
    float pixelDensity = 1.0f;   // output pixels per window point (2 on a typical high-DPI screen)
    const Camera* camera = nullptr;
    TextRenderer* text = nullptr;  // the game's font, for labels
};
using OverlayDrawer = std::function<void(const OverlayContext&)>;
// What an overlay will draw, as a number that changes whenever its picture does.
using OverlaySignature = std::function<std::uint64_t()>;
// Where an overlay will draw in this frame, in output pixels (false: nowhere). Over an output that keeps
// its pixels, an overlay that changes is then drawn again there and where it drew before, the scene under
// it too, instead of the whole frame.
using OverlayArea = std::function<bool(const OverlayContext&, SDL_Rect&)>;
// Loads ahead what an overlay's first showing would load in its frame (fonts and their glyphs at the
// sizes its labels take in this view), drawing nothing: called once the window shows its first frame.
using OverlayWarm = std::function<void(const OverlayContext&)>;

class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, std::string artDir);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one frame of `engine` into the renderer's output (the caller presents it). Sets the camera's
    // screen size to the output size, so pointer mapping and drawing agree. Same as prepare, then draw.
    void render(Engine& engine);
    // The first half of a frame: what to draw (see the design note).
    void prepare(Engine& engine);
    // The second half: draws what `prepare` found, then the overlays.
    void draw();
    // Whether the prepared frame differs from the frame last drawn (always true after `forceRedraw`).
    bool changed() const;
    // Whether it differs only by slow motion: the same pictures, colours and overlays, no rectangle moved,
    // resized or turned by more than `pixels` since the frame last drawn (false after `forceRedraw`).
    bool onlyMovedWithin(float pixels) const;
    // The next frame is drawn whatever it looks like (the window was exposed, resized, ...).
    void forceRedraw() { forced_ = true; }
    // Pictures of the prepared frame still being rasterised, with nothing to stand in for them.
    std::size_t missingArt() const { return missing_; }
    // The art cache's budget: `screens` times the output's pixels; and the cache trimmed to the scene
    // at each scene change (0: a fixed budget, never trimmed, the default).
    void fitArtToScreen(double screens) { fitScreens_ = screens; }
    // A scene whose scripts have not started yet (Engine::sceneAwaitsStart: the frame of its load) is
    // not prepared: the frame prepared last stays (unchanged, so a window does not present it), and
    // the pictures the scene was built with, which its scripts may replace at their start, are not
    // looked up, so none is rasterised or made into a texture for nothing in the scene's entry. The
    // first scene a renderer draws is drawn at once. Off by default (screenshots draw what they get).
    void holdUnstartedScenes(bool on) { holdUnstarted_ = on; }
    // Spreads a new scene's first frame over several frames (see the design note), each drawing about
    // `pixelsPerFrame` of the output (at most kMaxEntryBands bands). Off by default: screenshots and
    // callers that present every frame draw each frame whole.
    void spreadSceneEntries(bool on, long long pixelsPerFrame = kEntryBandPixels);
    // Whether a new scene's first frame is being drawn band by band: the output holds no frame to show.
    // A window does not present while it is, and calls `draw` every frame (the next band).
    bool composing() const { return compose_.active; }
    static constexpr int kMaxEntryBands = 7;
    static constexpr long long kEntryBandPixels = 320 * 1024;
    // Asks the art of `scene` (built aside, never woken) at the sizes it will be drawn at in this
    // output, with the pictures its animators' clips swap in and those its scripts say they will pick
    // when it starts (Behaviour::SayAhead, asked with the engine's random generator as it stands); the
    // art cache makes it in the background. The texts it shows are made too, one a frame on the main
    // thread once the open scene's first 30 frames are over (a text run is made where it is drawn; made
    // ahead, a scene's first frame makes none). False when there is no such scene.
    bool prefetchScene(Engine& engine, const std::string& scene);

    // Drawers called after the UI, in the order added. Returns a number for `removeOverlay`. An overlay
    // without a signature counts as changing every frame.
    int addOverlay(OverlayDrawer drawer, OverlaySignature signature = {}, OverlayArea area = {},
                   OverlayWarm warm = {});
    void removeOverlay(int id);
    // Each overlay's warm-up (OverlayWarm), in this view.
    void warmUpOverlays();
    void setPixelDensity(float d) { density_ = d > 0.0f ? d : 1.0f; }
    // Whether a portrait output shows the turn-the-device picture in its bar (on by default).
    void showTurnHint(bool on) {
        turnHintShown_ = on;
        forced_ = true;
    }

    // Keeps the scene in a texture and redraws only what changed (see the design note). Off by default:
    // every frame is drawn whole into the output.
    void setPartialRedraw(bool on);
    // Whether frames are drawn partially: asked for, and the renderer can draw into textures.
    bool partialRedraw() const;
    // The renderer lost what its textures held (SDL_RENDER_TARGETS_RESET) or its textures themselves
    // (`device`: SDL_RENDER_DEVICE_RESET): the next frame is drawn whole into a texture made again.
    void targetsReset(bool device);
    // Lets go of every texture it holds (the pictures', the texts', the kept scene, the turn hint): the
    // renderer lost them (SDL_RENDER_DEVICE_RESET) or is about to be replaced. Each is made again when
    // next drawn, and the next frame is drawn whole.
    void releaseTextures();
    // Draws with `renderer` from now on (one made in place of the renderer it had, after
    // `releaseTextures`).
    void setRenderer(SDL_Renderer* renderer);
    // The output holds, before each frame, what was last presented (see the design note).
    void setOutputKept(bool on) {
        outputKept_ = on;
        outputStale_ = true;
    }
    bool outputKept() const { return outputKept_; }
    // Something other than this renderer drew on the output: the next frame copies the whole scene.
    void outputChanged() { outputStale_ = true; }
    // Whether the last `draw` copied the whole kept scene to the output (with a kept output: drew it whole).
    bool lastCopyWhole() const { return lastCopyWhole_; }
    // What the last `draw` redrew of the scene: the whole view, or the rectangles listed (none: only
    // the copy to the output and the overlays).
    bool lastDrawWhole() const { return lastWhole_; }
    const std::vector<SDL_Rect>& lastDamage() const { return damage_; }

    ArtLibrary& art() { return art_; }
    TextRenderer& text() { return text_; }
    SDL_Renderer* renderer() const { return renderer_; }
    std::size_t lastDrawCount() const { return drawn_; }
    // The draw commands of the prepared frame.
    const std::vector<DrawCommand>& commands() const { return commands_; }
    OverlayContext context(const Camera& camera) const;

  private:
    void addPicture(const ArtLibrary::Picture& pic, const SDL_FRect& dst, double angle, const Color& color,
                    SDL_RendererFlip flip, const SDL_Rect* src = nullptr, const SDL_FPoint* pivot = nullptr);
    void prepareSprite(const Camera& cam, const SpriteDraw& d);
    void prepareImage(const Camera& cam, const UIImage& img);
    void prepareText(const Camera& cam, const UIText& txt);
    std::uint64_t overlaySignature() const;
    bool ensureTarget();
    void drawBackground();
    void drawCommands(const SDL_Rect* area) { drawCommands(commands_, bounds_, area); }
    void drawCommands(const std::vector<DrawCommand>& commands, const std::vector<SDL_Rect>& bounds,
                      const SDL_Rect* area);
    void drawIntoKeptOutput(bool sameView);
    // The whole view, or the damaged rectangles (each from the view's colour up), and the overlays too
    // when `overlays`.
    void drawScene(bool whole, bool overlays);
    // The frame just drawn becomes the one last shown.
    void frameShown();
    // A new scene's first frame spread over several frames.
    bool startComposition(bool sameView);
    void composeBand();
    void finishComposition();
    // After the last band: shows the composed frame as it is when drawing against it would draw the
    // whole view; false when the frame is to be drawn as usual.
    bool showComposed();
    void abandonComposition();
    // One band of the kept commands: letterbox, view colour, turn hint, every command reaching into it.
    void drawBand(const SDL_Rect& band);
    void drawOverlays(const SDL_Rect* clip);
    // The damage of the prepared frame against the frame last drawn, into `damage_`; false when it is
    // better drawn whole.
    bool findDamage();
    void addDamage(const SDL_Rect& r);
    // Whether `damage_` covers little enough of the view to be drawn in part rather than whole.
    bool damageSmall() const;
    // Where each overlay draws in this frame; false when one does not say, or draws outside the view.
    bool placeOverlays();
    // The overlays' rectangles, now and in the frame last drawn, added to the damage; false when the
    // damage is then better drawn whole.
    bool addOverlayDamage();
    // A texture's sampling changed between two draws of a frame (see setSampling in the source).
    void setSampling(SDL_Texture* texture, SDL_ScaleMode mode);
    // Whether the renderer is one of SDL's GL ones (OpenGL, OpenGL ES 2, WebGL).
    void noteDriver();

    SDL_Renderer* renderer_;
    bool glBindings_ = false;  // the renderer keeps a texture bound from one batch of draws to the next
    ArtLibrary art_;
    TextRenderer text_;
    TurnHint turnHint_;
    bool turnHintShown_ = true;
    struct Overlay {
        int id = 0;
        OverlayDrawer draw;
        OverlaySignature signature;
        bool removed = false;
        OverlayArea area;
        OverlayWarm warm;
        SDL_Rect at{};  // where it draws in the frame being drawn (placeOverlays)
        bool draws = false;
        SDL_Rect shownAt{};  // in the frame last drawn
        bool shownDraws = false;
    };
    std::vector<Overlay> overlays_;
    bool drawingOverlays_ = false;
    int nextOverlay_ = 1;
    float density_ = 1.0f;
    std::size_t drawn_ = 0;
    std::size_t missing_ = 0;
    // The frame's buffers, kept.
    std::vector<SpriteDraw> sprites_;
    std::vector<UiDraw> ui_;
    std::vector<DrawCommand> commands_;
    std::vector<DrawCommand> shown_;     // the commands of the frame last drawn
    std::vector<SDL_Rect> bounds_;       // commandBounds of each command of the frame being drawn
    std::vector<SDL_Rect> shownBounds_;  // of the frame last drawn
    std::vector<SDL_Rect> damage_;       // the rectangles redrawn by the last draw
    bool partialWanted_ = false;
    bool targetsSupported_ = false;
    SDL_Texture* target_ = nullptr;  // the scene as last drawn, when drawing partially
    int targetW_ = 0;
    int targetH_ = 0;
    bool targetStale_ = true;  // the texture does not hold the frame last drawn
    bool lastWhole_ = true;
    bool drawnOnce_ = false;
    bool outputKept_ = false;
    bool outputStale_ = true;  // the output does not hold the frame last drawn
    bool lastCopyWhole_ = true;
    std::uint64_t shownSignature_ = 0;
    std::uint64_t signature_ = 0;
    bool unsigned_ = false;  // an overlay without a signature
    bool forced_ = true;
    SDL_Rect view_{};
    SDL_Rect shownView_{};
    int outputW_ = 0;
    int outputH_ = 0;
    Camera camera_{};  // the camera of the prepared frame
    double fitScreens_ = 0.0;
    bool holdUnstarted_ = false;
    bool preparedOnce_ = false;  // a frame was prepared (there is one to keep)
    std::uint64_t sceneLoads_ = 0;
    int trimIn_ = 0;  // frames until the art cache is trimmed to the new scene
    // Texts of a scene asked ahead (prefetchScene), made one a frame once the open scene's entry is over.
    struct TextAhead {
        std::string text;
        int px = 0;
        TextRenderer::Align align = TextRenderer::Align::Center;
    };
    std::vector<TextAhead> textsAhead_;
    std::uint64_t textSceneLoads_ = 0;
    int framesInScene_ = 0;
    // A new scene's first frame being drawn band by band (spreadSceneEntries).
    struct Composition {
        bool active = false;
        std::vector<DrawCommand> commands;  // the frame being composed
        std::vector<SDL_Rect> bounds;
        std::uint64_t signature = 0;  // its overlays' (drawn into a kept output with each band)
        bool overlaysChanged = false;
        bool intoOutput = false;  // a kept output, not the kept scene's texture
        int bands = 0;
        int next = 0;
        std::uint64_t sceneLoads = 0;
    };
    Composition compose_;
    bool spreadEntries_ = false;
    long long entryBandPixels_ = kEntryBandPixels;
    std::uint64_t preparedLoads_ = 0;  // the engine's scene loads when the frame was prepared
    std::uint64_t shownLoads_ = 0;     // when the frame last drawn was
};

// Camera helpers in output pixels.
SDL_Rect viewportPixels(const Camera& camera);
float pixelsPerUnit(const Camera& camera);

}  // namespace eng::sdl
