// The picture a portrait screen shows beside the game: turn the device.
//
// Design note
// - The view is 1.5 times as wide as high, so on a phone held upright it is a thin strip between two
//   large letterbox bars. In the bar above it the renderer draws a picture, without words (the players
//   cannot read): a phone standing, a curved arrow, the same phone lying on its side with the game on its
//   screen. It is there only while the output is taller than wide and goes with the next frame drawn
//   after the device is turned; the game stays playable in its strip meanwhile.
// - The picture is a small SVG of the engine's own (it belongs to no game), rasterised once per size it
//   is drawn at; a steady frame allocates nothing.
#pragma once

#include <SDL.h>

namespace eng::sdl {

class TurnHint {
  public:
    explicit TurnHint(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TurnHint();
    TurnHint(const TurnHint&) = delete;
    TurnHint& operator=(const TurnHint&) = delete;

    // Where the picture goes on an output of `outputW` x `outputH` pixels whose view is `view`: centred
    // in the bar above the view, as large as fits with a margin. Empty when the output is not taller than
    // wide, or the bar is too small to show it.
    static SDL_Rect placement(int outputW, int outputH, const SDL_Rect& view);
    // Draws it there (nothing when the placement is empty).
    void draw(int outputW, int outputH, const SDL_Rect& view);
    // Lets go of its texture (made again when next drawn), before `renderer` replaces the renderer.
    void releaseTexture();
    void setRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }

    // The picture's colours, for tests that look for it on the screen.
    static constexpr SDL_Color kArrow{255, 202, 40, 255};
    static constexpr SDL_Color kScreen{127, 209, 199, 255};

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int w_ = 0;
    int h_ = 0;
};

}  // namespace eng::sdl
