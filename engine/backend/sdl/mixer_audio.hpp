// Sound through SDL's audio device: the engine's AudioDevice, mixing the game's clips itself.
//
// Design note
// - The device is opened with a callback that sums the playing voices (eng::VoiceMix) into SDL's buffer
//   in 16-bit samples, mono where the device allows, at the device's own rate. The game only plays
//   clips it synthesises, once or looping, at a volume: a mixing library's decoders, synthesiser and
//   effects would be pages of code loaded and never used (about 4 MB of resident libraries).
// - Clips are made by the game, not loaded: a clip provider turns a clip name and a sample rate into
//   mono float samples in [-1, 1] (empty: no such clip). Each clip is made once, on its first play (or
//   by `preload`, or on the background thread of `preloadInBackground`), converted to the mixer's
//   format and kept for the run. The conversion goes a block at a time, so making a clip needs its
//   samples and its result, not a buffer of the conversion's widest step (float stereo) for the whole
//   clip; the background thread hands over the converted clip, not its samples.
// - A sound source is a voice (its serial). Playing a voice again restarts it; stopping a voice stops
//   only that voice. Up to 128 voices sound at once; a play beyond that is not heard.
// - The game's thread changes the voices under SDL's device lock, which the callback runs under; the
//   callback allocates nothing.
// - Without an audio device (no sound card, no driver) the device stays silent: one log line, and every
//   call does nothing. A clip the provider does not know logs one line per name and plays nothing.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/media/audio.hpp"
#include "engine/media/voice_mix.hpp"

namespace eng::sdl {

using ClipProvider = std::function<std::vector<float>(const std::string& name, int rate)>;

// Mono float samples at `rate` in the mixer's `format` and `channels` at the same rate (every channel
// the same): what SDL's converter makes of the whole clip, made a block at a time; out-of-range samples
// are clamped to [-1, 1], non-finite ones made 0. Empty when SDL cannot convert to that format.
std::vector<Uint8> toMixerFormat(std::span<const float> mono, int rate, Uint16 format, int channels);

class MixerAudio : public AudioDevice {
  public:
    explicit MixerAudio(ClipProvider provider);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // False when no device could be opened (the game then runs silent).
    bool open() const { return open_; }
    int sampleRate() const { return rate_; }
    // The format and channels the clips are held and mixed in (the device's, as opened).
    Uint16 format() const { return format_; }
    int channels() const { return channels_; }

    void play(std::uint64_t voice, const std::string& clip, bool loop, float volume) override;
    void stop(std::uint64_t voice) override;
    // Holds every voice where it is, the device silent (the game is put away), or lets them go on.
    void hold(bool on);
    bool held() const { return held_; }
    double clipLength(const std::string& clip) const override;

    // Makes the named clips now (at start-up), so a first play does not wait for its clip.
    void preload(const std::vector<std::string>& names);
    // Synthesises the named clips on a worker thread, so start-up does not wait for them; a clip asked
    // for before the worker has made it is made at once on the caller's thread (the provider must be
    // safe to call from two threads), except a looping one, which starts once the worker has made it.
    // The worker begins `startAfter` seconds from now (out of the way of what start-up itself makes),
    // or at once when a looping play or `clipData` asks for a clip it is still to make.
    // In a build without threads (__EMSCRIPTEN__ or DRESSMAKER_NO_THREADS) the clips are made on the
    // main thread instead, by `pumpPreload`, which a frame hook calls (from the first frame).
    void preloadInBackground(std::vector<std::string> names, double startAfter = 0.0);
    // Without threads: makes queued clips for about `seconds` (at least one). Both: starts the looping
    // plays that waited for their clip. A frame hook calls it.
    void pumpPreload(double seconds);
    // Whether a voice is sounding right now (a clip played once stops sounding at its end).
    bool sounding(std::uint64_t voice) const;
    std::size_t clipsMade() const { return clips_.size(); }
    // The bytes the made clips hold (their buffers in the mixer's format).
    std::size_t clipBytes() const;
    // Clips the background has made that no play has asked for yet, and their bytes.
    std::size_t clipsWaiting() const;
    std::size_t waitingBytes() const;
    // The clip as the mixer plays it, in the mixer's format (made now if need be; a clip the background
    // is making is waited for); empty for an unknown clip or without a device.
    std::span<const Uint8> clipData(const std::string& name);

  private:
    struct Clip {
        std::vector<Uint8> data;  // in the mixer's format (16-bit samples), played where it lies
        double seconds = 0.0;
    };
    // A clip made and converted (on either thread), or why not.
    struct Made {
        std::vector<Uint8> data;  // in the mixer's format; empty: nothing made
        double seconds = 0.0;
        std::string missing;  // the log line when nothing was made
    };
    Made make(const std::string& name) const;
    const Clip* clip(const std::string& name) const;
    const Clip* keep(const std::string& name, std::vector<Uint8> data, double seconds) const;
    // Whether the background is still to make `name`.
    bool clipComing(const std::string& name) const;
    void startWaitingPlays();
    static void fill(void* self, Uint8* stream, int len);

    ClipProvider provider_;
    bool open_ = false;
    SDL_AudioDeviceID device_ = 0;
    bool held_ = false;
    VoiceMix voices_;  // under the device lock
    int rate_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    mutable std::map<std::string, std::unique_ptr<Clip>> clips_;
    // Clips made by the background worker, waiting to be handed to the mixer on the main thread.
    mutable std::mutex readyMutex_;
    mutable std::map<std::string, Made> ready_;
    std::atomic<bool> stopWorker_{false};
#if defined(__EMSCRIPTEN__) || defined(DRESSMAKER_NO_THREADS)
    std::vector<std::string> toMake_;  // clips still to make, in order
    std::size_t next_ = 0;
    void hurry() {}
#else
    std::condition_variable hurry_;  // wakes the worker before its start time (under readyMutex_)
    bool hurried_ = false;
    std::thread worker_;
    void hurry();  // the worker starts now if it is still waiting for its start time
#endif
    mutable std::set<std::string> unknown_;
    std::set<std::string> coming_;  // clips the background has yet to make (under readyMutex_ with threads)
    struct Waiting {
        std::uint64_t voice = 0;
        std::string clip;
        float volume = 1.0f;
    };
    std::vector<Waiting> waiting_;  // looping plays waiting for their clip
};

}  // namespace eng::sdl
