// The game's sound clips, as the SDL audio device asks for them: this is the one place where the window
// run gets its clip provider.
#pragma once

#include <string>
#include <vector>

#include "engine/backend/sdl/mixer_audio.hpp"

namespace app {

// Clip name and sample rate -> mono samples in [-1, 1] (empty: no such clip).
eng::sdl::ClipProvider gameClips();
// The clips made at start-up, before the first frame (the rest are made on their first play).
std::vector<std::string> gameClipNames();

// A short soft blip whose pitch depends on the name: stands in for the game's synthesised clips where
// they are not built in, so every sound cue can still be heard. Loops ("music") get silence.
std::vector<float> blipClip(const std::string& name, int rate);

}  // namespace app
