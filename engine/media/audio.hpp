// Sound sources and the device they play on.
//
// A sound source plays one named clip (looping or once). A source is music or a sound (`music`); the
// engine's two sound switches (Engine::setSoundSwitches) silence either kind: a source switched off still
// plays, at volume 0, so that it is where it should be when switched on again.
//
// A sound source plays one named clip (looping or once). The engine core does not make sound: it tells
// the AudioDevice of the running backend. The headless device records what was played, so tests can
// check sounds; the SDL device mixes the synthesised clips.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"

namespace eng {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // `voice` identifies the source (its serial); playing again restarts it.
    virtual void play(std::uint64_t voice, const std::string& clip, bool loop, float volume) = 0;
    virtual void stop(std::uint64_t voice) = 0;
    // Length of a clip in seconds, 0 when unknown (then a one-shot counts as playing until stopped
    // for kUnknownClipLength seconds).
    virtual double clipLength(const std::string& /*clip*/) const { return 0.0; }
};

// Records plays and stops; the default device of the headless backend. A long headless run plays into
// it too, so it keeps only the most recent events: once kKeptEvents are held, the older half goes.
class RecordingAudioDevice : public AudioDevice {
  public:
    struct Event {
        std::string clip;
        bool play = true;
        bool loop = false;
        float volume = 1.0f;  // as played: 0 when the source's switch is off
    };
    static constexpr std::size_t kKeptEvents = 2048;
    // Room for every event kept, so that a sound started in play allocates nothing for the list.
    RecordingAudioDevice() { events.reserve(kKeptEvents); }
    void play(std::uint64_t, const std::string& clip, bool loop, float volume) override {
        add({clip, true, loop, volume});
    }
    void stop(std::uint64_t) override { add({"", false, false}); }
    std::vector<Event> events;

  private:
    void add(Event e) {
        if (events.size() >= kKeptEvents)
            events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(kKeptEvents / 2));
        events.push_back(std::move(e));
    }
};

class AudioSource : public Component {
  public:
    std::string clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;
    bool music = false;  // the background music, under the music switch; every other source is a sound

    AudioSource() = default;
    explicit AudioSource(std::string c, bool looping = false, bool onAwake = false)
        : clip(std::move(c)), loop(looping), playOnAwake(onAwake) {}
    ~AudioSource() override;

    void Play();
    void Stop();
    bool isPlaying() const;
    // How many times Play was called on this source (for tests and the debug overlay).
    int playCount() const { return playCount_; }

    // Engine internals: called on wake and when the source's object goes away; a loop playing when a
    // switch changes is started again at its new volume.
    void wake();
    void silence();
    void switched();

  private:
    bool playing_ = false;
    double startedAt_ = 0.0;
    int playCount_ = 0;
};

constexpr double kUnknownClipLength = 1.0;

}  // namespace eng
