// Whether a window's back buffer keeps its pixels from one present to the next.
//
// Design note
// - After a present the back buffer's contents are undefined in general, so a renderer that redraws
//   only what changed keeps the scene in a texture and copies all of it to the output every frame. Where
//   the display promises that a present copies the back buffer out and leaves it as it was (the swap
//   method "copy" of GLX_OML_swap_method), only the rectangles that changed need copying.
// - On X11 with OpenGL, `chooseKeptVisual` asks GLX, before the window is made, for a double-buffered
//   true-colour visual of 8 bits a channel with the "copy" swap method, and hands its id to SDL
//   (SDL_HINT_VIDEO_X11_WINDOW_VISUALID); `outputKept` checks, once the renderer is made, that the
//   window's drawable really has such a configuration. Anywhere else (other video drivers, other
//   renderers, the browser, no such visual, a visual chosen by the user) both say no and nothing changes.
#pragma once

#include <SDL.h>

namespace eng::sdl {

// Before the window is made: asks SDL for a visual whose back buffer is kept, where there is one;
// whether it did.
bool chooseKeptVisual();
// Takes the request back (the accelerated renderer could not be made with that visual).
void forgetKeptVisual();
// Whether `renderer`'s output keeps its pixels from one present to the next.
bool outputKept(SDL_Renderer* renderer);

}  // namespace eng::sdl
