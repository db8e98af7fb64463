#pragma once
// The game's sounds, made at start-up from recipes over the engine's synthesiser: no sound file is shipped.
//
// Every clip is mono float samples in [-1, 1]. Effects share one loudness, a few dB above the music's, with
// their peaks below 0.95 and little above 8 kHz, and last 0.05 to 1.5 s; the loops ("spray", "iron",
// "sewing", "slide") last 1 to 2 s; "music" is a 24 s loop peaking at about 0.35. A loop
// is rendered circularly, so its end runs on into its start without a click, and it starts and ends on a
// zero crossing. Noise comes from fixed seeds: a clip is the same on every run and every machine.

#include <string>
#include <string_view>
#include <vector>

#include "engine/media/synth.hpp"

namespace dm {

// The names of all clips, in a fixed order.
std::vector<std::string> gameSoundNames();

// True for the clips meant to be played looping.
bool gameSoundLoops(std::string_view name);

// The clip's samples at `sampleRate` (at least 8000); empty for an unknown name or a lower rate.
std::vector<float> synthesizeGameSound(std::string_view name,
                                       int sampleRate = eng::synth::kDefaultSampleRate);

}  // namespace dm
