/*
 * Passes a source's plays and stops to the current engine's audio device, with the serial as the
 * voice, and keeps its own record of whether it is playing.
 */
#include "engine/media/audio.hpp"

#include "engine/core/engine.hpp"

namespace eng {

AudioSource::~AudioSource() = default;

void AudioSource::Play() {
    if (destroyed() || !Engine::exists()) return;
    Engine& e = Engine::current();
    playing_ = true;
    startedAt_ = e.time();
    ++playCount_;
    e.audio().play(serial(), clip, loop, (music ? e.musicOn() : e.soundsOn()) ? volume : 0.0f);
}

// One-shots are left alone, since a restart would sound them again from the beginning.
void AudioSource::switched() {
    if (playing_ && loop && !destroyed()) Play();
}

void AudioSource::Stop() {
    if (!playing_ || !Engine::exists()) return;
    playing_ = false;
    Engine::current().audio().stop(serial());
}

// A one-shot running out does not clear playing_; its end is worked out here from engine time.
bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (loop || !Engine::exists()) return true;
    Engine& e = Engine::current();
    double len = e.audio().clipLength(clip);
    if (len <= 0.0) len = kUnknownClipLength;
    return e.time() - startedAt_ < len;
}

void AudioSource::wake() {
    if (playOnAwake && enabled() && !playing_) Play();
}

void AudioSource::silence() {
    Stop();
}

}  // namespace eng
