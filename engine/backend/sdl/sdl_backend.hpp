// The SDL2 backend: what a person sees and hears, and the real device's input.
//
// It implements, over SDL2, SDL2_image, SDL2_ttf and fontconfig:
//   window.hpp          the resizable window and its frame loop (real time, clamped, vsync), F11, F1
//   scene_renderer.hpp  drawing the world: letterboxed view, sprites, particles, UI, overlay drawers
//   art.hpp             SVG art with palette variants, rasterised at the drawn size and cached;
//                       placeholders and one log line for missing or broken art
//   text.hpp            UI texts with the font fontconfig finds for "sans-serif:bold"
//   input_events.hpp    mouse and touch to the one pointer, Escape / Android back to the back key
//   mixer_audio.hpp     eng::AudioDevice over SDL's audio device, mixing the clips the game synthesises
//   sdl_device.hpp      platform::Device opening web addresses with SDL_OpenURL
//   offscreen.hpp       the same drawing without a display (screenshots, tests)
//   debug_overlay.hpp   collider outlines, names under the pointer, frame time
//
// The engine core never includes SDL; only this folder and the app do.
#pragma once

#include "engine/backend/sdl/art.hpp"
#include "engine/backend/sdl/debug_overlay.hpp"
#include "engine/backend/sdl/input_events.hpp"
#include "engine/backend/sdl/mixer_audio.hpp"
#include "engine/backend/sdl/offscreen.hpp"
#include "engine/backend/sdl/scene_renderer.hpp"
#include "engine/backend/sdl/sdl_device.hpp"
#include "engine/backend/sdl/text.hpp"
#include "engine/backend/sdl/window.hpp"
