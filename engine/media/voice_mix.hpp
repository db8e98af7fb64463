#pragma once
// Mixes playing clips into a buffer of 16-bit samples: the heart of the SDL backend's sound device.
//
// Design note
// - What it must do: play up to a fixed number of voices at once, each a clip of 16-bit samples held by
//   the caller (in the device's own layout: every frame's channels side by side), once or looping, at a
//   volume; sum them into the device's buffer when the device asks; tell whether a voice still plays.
// - A voice is a number the caller picks (a sound source's serial). Starting a voice that plays restarts
//   it from its first sample at its new volume; stopping a voice that does not play does nothing.
// - The sum is taken in 32 bits and clamped to 16 bits once, so two loud clips saturate instead of
//   wrapping round, and quiet clips are not clamped along the way. A volume is a gain in [0, 1], held as
//   a 16-bit fraction: 1 plays the samples as they are, 0 plays silence (a voice at 0 still plays, so that
//   it is where it should be when its volume comes back).
// - Nothing here allocates after construction: the device calls `mix` on its audio thread, where a heap
//   lock could hold the sound up, and the game starts sounds in frames that allocate nothing. The voices
//   live in a table of fixed size; a start with every slot taken plays nothing and says so.
// - Not thread-safe by itself: the device runs `mix` and the game's `start`/`stop` under one lock (SDL's
//   audio device lock).
// - A clip's samples must outlive its voices: the device keeps its clips for the run.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace eng {

class VoiceMix {
  public:
    static constexpr std::size_t kDefaultVoices = 128;
    explicit VoiceMix(std::size_t maxVoices = kDefaultVoices);

    // Plays `samples` as `voice` (restarting it if it plays). False, and nothing plays, when the clip is
    // empty or every slot is taken by another voice.
    bool start(std::uint64_t voice, std::span<const std::int16_t> samples, bool loop, float volume);
    void stop(std::uint64_t voice);
    void stopAll();
    bool playing(std::uint64_t voice) const;
    std::size_t playingCount() const { return count_; }

    // Writes the sum of every playing voice's next `out.size()` samples into `out` (silence where none
    // plays) and moves each voice on; a voice played once ends at its last sample and frees its slot.
    void mix(std::span<std::int16_t> out);

  private:
    struct Voice {
        std::uint64_t id = 0;
        const std::int16_t* samples = nullptr;
        std::size_t length = 0;
        std::size_t at = 0;     // the next sample to mix
        std::int32_t gain = 0;  // in 1/65536
        bool loop = false;
    };
    Voice* find(std::uint64_t voice);
    std::vector<Voice> voices_;  // the first `count_` play
    std::size_t count_ = 0;
    static constexpr std::size_t kBlock = 512;
    std::vector<std::int32_t> sum_;  // the running sum of one block
};

}  // namespace eng
