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
// - Overlay drawers run after the UI, over the whole output: the app draws what is not part of the scene
//   through them (simulated ads, the debug overlay).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/sdl/art.hpp"
#include "engine/backend/sdl/text.hpp"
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
};

// Every visible sprite and particle of the world, first drawn first.
std::vector<SpriteDraw> collectSprites(const World& world);

// Every visible UI image and text, first drawn first.
struct UiDraw {
    const Component* element = nullptr;  // a UIImage or a UIText
    int order = 0;
    std::uint64_t creation = 0;
    std::uint32_t component = 0;
};
std::vector<UiDraw> collectUi(const World& world);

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

class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, std::string artDir);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one frame of `engine` into the renderer's output (the caller presents it). Sets the camera's
    // screen size to the output size, so pointer mapping and drawing agree.
    void render(Engine& engine);

    // Drawers called after the UI, in the order added. Returns a number for `removeOverlay`.
    int addOverlay(OverlayDrawer drawer);
    void removeOverlay(int id);
    void setPixelDensity(float d) { density_ = d > 0.0f ? d : 1.0f; }

    ArtLibrary& art() { return art_; }
    TextRenderer& text() { return text_; }
    SDL_Renderer* renderer() const { return renderer_; }
    std::size_t lastDrawCount() const { return drawn_; }
    OverlayContext context(const Camera& camera) const;

  private:
    void drawSprite(const Camera& cam, const SpriteDraw& d);
    void drawImage(const Camera& cam, const UIImage& img);
    void drawText(const Camera& cam, const UIText& txt);

    SDL_Renderer* renderer_;
    ArtLibrary art_;
    TextRenderer text_;
    std::vector<std::pair<int, OverlayDrawer>> overlays_;
    int nextOverlay_ = 1;
    float density_ = 1.0f;
    std::size_t drawn_ = 0;
};

// Camera helpers in output pixels.
SDL_Rect viewportPixels(const Camera& camera);
float pixelsPerUnit(const Camera& camera);

}  // namespace eng::sdl
