// Sound through SDL's audio device on the dummy driver (no sound card needed), and silence without a device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <thread>

#include "app/game_clips.hpp"
#include "assets/sound/game_sounds.hpp"
#include "engine/backend/sdl/mixer_audio.hpp"
#include "engine/core/engine.hpp"
#include "platform/device/log.hpp"
#include "tests/app/sdl_test_support.hpp"

namespace {

using eng::sdl::MixerAudio;

// Clips of a known length: "long" 3 s, "short" 0.1 s; anything else is unknown.
struct Provider {
    std::map<std::string, int> calls;
    int rate = 0;
    std::vector<float> operator()(const std::string& name, int r) {
        ++calls[name];
        rate = r;
        if (name == "long") return std::vector<float>(static_cast<std::size_t>(3 * r), 0.1f);
        if (name == "short") return std::vector<float>(static_cast<std::size_t>(r / 10), 0.1f);
        return {};
    }
};

struct AudioFixture : ::testing::Test {
    Provider provider;
    std::unique_ptr<MixerAudio> audio;
    void SetUp() override {
        sdltest::useDummyDrivers();
        platform::Log::capture(true);
        audio = std::make_unique<MixerAudio>([this](const std::string& n, int r) { return provider(n, r); });
        ASSERT_TRUE(audio->open()) << "the dummy driver always opens";
    }
    void TearDown() override {
        audio.reset();
        platform::Log::capture(false);
    }
};

TEST_F(AudioFixture, PlaysStopsAndRestartsVoices) {
    audio->play(1, "long", false, 1.0f);
    EXPECT_TRUE(audio->sounding(1));
    audio->play(2, "long", true, 0.5f);
    EXPECT_TRUE(audio->sounding(2));
    audio->stop(1);
    EXPECT_FALSE(audio->sounding(1));
    EXPECT_TRUE(audio->sounding(2)) << "stopping one voice leaves the others";
    audio->play(2, "long", true, 0.5f);  // playing again restarts, still one voice
    EXPECT_TRUE(audio->sounding(2));
    audio->stop(2);
    EXPECT_FALSE(audio->sounding(2));
    audio->stop(99);  // a voice that never played: nothing happens
}

TEST_F(AudioFixture, ClipsAreMadeOnceAtTheMixersRateAndKnowTheirLength) {
    audio->play(1, "long", false, 1.0f);
    audio->play(2, "long", false, 1.0f);
    EXPECT_NEAR(audio->clipLength("long"), 3.0, 1e-6);
    EXPECT_NEAR(audio->clipLength("short"), 0.1, 1e-3);
    EXPECT_EQ(provider.calls["long"], 1);
    EXPECT_EQ(provider.calls["short"], 1);
    EXPECT_EQ(provider.rate, audio->sampleRate());
    audio->preload({"long", "short"});
    EXPECT_EQ(audio->clipsMade(), 2u);
    EXPECT_EQ(provider.calls["long"], 1);
}

TEST_F(AudioFixture, MadeClipsHoldOnlyTheirSamplesInTheMixersFormat) {
    // The dummy device opens as asked: 16-bit mono (the game's clips are all mono). Converting mono
    // float needs room for the conversion's widest step; what stays for the run is the result, 2 bytes a
    // sample frame.
    EXPECT_EQ(audio->channels(), 1);
    EXPECT_EQ(audio->format(), AUDIO_S16SYS);
    audio->preload({"long", "short"});
    const std::size_t frames = static_cast<std::size_t>(3 * audio->sampleRate() + audio->sampleRate() / 10);
    EXPECT_EQ(audio->clipBytes(), frames * 2);
}

// The device's own thread plays the voices: a clip played once stops sounding when the device has
// played it through, a loop goes on.
TEST_F(AudioFixture, TheDevicePlaysAClipThroughAndALoopOn) {
    audio->play(1, "short", false, 1.0f);
    audio->play(2, "short", true, 1.0f);
    for (int i = 0; i < 3000 && audio->sounding(1); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(audio->sounding(1)) << "a tenth of a second's clip was still sounding after 3 s";
    EXPECT_TRUE(audio->sounding(2));
}

TEST_F(AudioFixture, AnUnknownClipLogsOneLineAndPlaysNothing) {
    audio->play(1, "nosuchclip", false, 1.0f);
    audio->play(2, "nosuchclip", true, 1.0f);
    EXPECT_FALSE(audio->sounding(1));
    EXPECT_FALSE(audio->sounding(2));
    EXPECT_EQ(audio->clipLength("nosuchclip"), 0.0);
    EXPECT_EQ(provider.calls["nosuchclip"], 1);
    EXPECT_EQ(platform::Log::take(), (std::vector<std::string>{"sound missing: nosuchclip"}));
}

TEST_F(AudioFixture, ManyVoicesAtOnceGetChannels) {
    for (std::uint64_t v = 1; v <= 50; ++v) audio->play(v, "long", false, 0.2f);
    for (std::uint64_t v = 1; v <= 50; ++v) EXPECT_TRUE(audio->sounding(v)) << v;
}

TEST_F(AudioFixture, SoundSourcesPlayThroughTheDevice) {
    eng::Engine engine;
    engine.setAudio(audio.get());
    auto& o = engine.world().create("radio");
    auto& src = o.add<eng::AudioSource>("short");
    src.Play();
    EXPECT_TRUE(audio->sounding(src.serial()));
    EXPECT_TRUE(src.isPlaying());
    engine.step(0.2);  // longer than the clip: the source knows it has ended
    EXPECT_FALSE(src.isPlaying());
    auto& music = o.add<eng::AudioSource>("long", true);
    music.Play();
    music.Stop();
    EXPECT_FALSE(audio->sounding(music.serial()));
    engine.setAudio(nullptr);
}

TEST(AudioWithoutDevice, RunsSilentWithOneLogLine) {
    platform::Log::capture(true);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no_such_driver", SDL_HINT_OVERRIDE);
    {
        MixerAudio audio([](const std::string&, int) { return std::vector<float>(100, 0.0f); });
        EXPECT_FALSE(audio.open());
        audio.play(1, "anything", true, 1.0f);
        audio.stop(1);
        EXPECT_FALSE(audio.sounding(1));
        EXPECT_EQ(audio.clipLength("anything"), 0.0);
    }
    sdltest::useDummyDrivers();
    std::vector<std::string> lines = platform::Log::take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("sound off:", 0), 0u) << lines[0];
    platform::Log::capture(false);
}

TEST(FallbackClips, EffectsAreShortSoftBlipsAndLoopsAreSilent) {
    std::vector<float> click = app::blipClip("click", 44100);
    ASSERT_FALSE(click.empty());
    EXPECT_LT(click.size(), 44100u / 5);
    float peak = 0.0f;
    for (float s : click) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 0.3f);
    EXPECT_TRUE(app::blipClip("music", 44100).empty());
    EXPECT_NE(app::blipClip("pop", 44100), click) << "different cues sound different";
}

}  // namespace

namespace {

// The music is made on the background thread; asked for before it is made, it must not be made again
// on the main thread (a tenth of a second held in the frame), and starts once the thread has made it.
TEST(AudioBackgroundThread, ALoopAskedForBeforeItIsMadeStartsWhenMadeWithoutHoldingTheCaller) {
    sdltest::useDummyDrivers();
    platform::Log::capture(true);
    std::atomic<bool> gate{false};
    std::atomic<int> onCaller{0};
    const std::thread::id caller = std::this_thread::get_id();
    {
        MixerAudio audio([&](const std::string&, int r) {
            if (std::this_thread::get_id() == caller) ++onCaller;
            while (!gate) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a slow synthesis
            return std::vector<float>(static_cast<std::size_t>(r / 2), 0.1f);
        });
        ASSERT_TRUE(audio.open());
        audio.preloadInBackground({"music", "theme"});
        audio.play(1, "music", true, 1.0f);
        audio.play(2, "theme", true, 1.0f);
        audio.stop(2);  // stopped before its clip was there: it never starts
        audio.pumpPreload(0.0);
        EXPECT_FALSE(audio.sounding(1));
        gate = true;
        for (int i = 0; i < 2000 && !audio.sounding(1); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            audio.pumpPreload(0.0);
        }
        EXPECT_TRUE(audio.sounding(1));
        EXPECT_FALSE(audio.sounding(2));
        EXPECT_EQ(onCaller.load(), 0) << "nothing was synthesised on the caller's thread";
    }
    platform::Log::capture(false);
}

}  // namespace

namespace {

// SDL's converter over the whole clip at once (as clips were converted before, into one buffer of the
// conversion's widest step), after the same clamping.
std::vector<Uint8> convertWhole(std::vector<float> mono, int rate, Uint16 format, int channels) {
    for (float& s : mono) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    SDL_AudioCVT cvt;
    EXPECT_GE(SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, rate, format, static_cast<Uint8>(channels), rate), 0);
    std::vector<Uint8> buf(mono.size() * sizeof(float) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(buf.data(), mono.data(), mono.size() * sizeof(float));
    cvt.len = static_cast<int>(mono.size() * sizeof(float));
    if (!cvt.needed) {
        buf.resize(static_cast<std::size_t>(cvt.len));
        return buf;
    }
    cvt.buf = buf.data();
    EXPECT_EQ(SDL_ConvertAudio(&cvt), 0);
    buf.resize(static_cast<std::size_t>(cvt.len_cvt));
    return buf;
}

// Converting a block at a time gives every byte the whole-clip conversion gives, for the formats a device
// may open with, clip lengths on and off the block size, samples out of range and not finite, and the
// game's own music.
TEST(MixerFormat, BlockByBlockConversionEqualsSdlsConversionOfTheWholeClip) {
    std::uint32_t seed = 12345;
    auto noise = [&](std::size_t n) {
        std::vector<float> v(n);
        for (float& s : v) {
            seed = seed * 1664525u + 1013904223u;
            s = (static_cast<float>(seed >> 8) / 16777216.0f) * 2.4f - 1.2f;  // some beyond [-1, 1]
        }
        if (n > 20) {
            v[3] = std::numeric_limits<float>::quiet_NaN();
            v[7] = std::numeric_limits<float>::infinity();
            v[11] = -std::numeric_limits<float>::infinity();
            v[n - 1] = 1.0f;
            v[n - 2] = -1.0f;
        }
        return v;
    };
    struct Case {
        Uint16 format;
        int channels;
    };
    const Case cases[] = {{AUDIO_S16SYS, 1}, {AUDIO_S16SYS, 2}, {AUDIO_F32SYS, 1}, {AUDIO_F32SYS, 2},
                          {AUDIO_S32SYS, 2}, {AUDIO_U8, 2},     {AUDIO_S16SYS, 6}};
    const std::size_t lengths[] = {1, 15, 16384, 16385, 3 * 16384 + 37};
    for (const Case& c : cases)
        for (std::size_t n : lengths) {
            std::vector<float> mono = noise(n);
            EXPECT_EQ(eng::sdl::toMixerFormat(mono, 44100, c.format, c.channels),
                      convertWhole(mono, 44100, c.format, c.channels))
                << "format " << c.format << ", " << c.channels << " channels, " << n << " samples";
        }
    const std::vector<float> music = dm::synthesizeGameSound("music", 44100);
    for (int channels : {1, 2})
        EXPECT_EQ(eng::sdl::toMixerFormat(music, 44100, AUDIO_S16SYS, channels),
                  convertWhole(music, 44100, AUDIO_S16SYS, channels))
            << channels << " channels";
}

// The game's clips sound the same whether the background thread made them at start-up or a first play
// made them: the mixer holds the same bytes, as long as the samples.
TEST(AudioBackgroundThread, ClipsMadeInTheBackgroundHoldTheSameBytesAsClipsMadeOnFirstPlay) {
    sdltest::useDummyDrivers();
    platform::Log::capture(true);
    const std::vector<std::string> names = app::gameClipNames();
    std::map<std::string, std::vector<Uint8>> onFirstPlay;
    std::map<std::string, double> lengths;
    {
        MixerAudio audio(app::gameClips());
        ASSERT_TRUE(audio.open());
        for (const std::string& n : names) {
            audio.play(1, n, false, 1.0f);
            std::span<const Uint8> d = audio.clipData(n);
            onFirstPlay[n].assign(d.begin(), d.end());
            lengths[n] = audio.clipLength(n);
        }
    }
    {
        MixerAudio audio(app::gameClips());
        ASSERT_TRUE(audio.open());
        audio.preloadInBackground(names);
        for (const std::string& n : names) {
            std::span<const Uint8> d = audio.clipData(n);
            ASSERT_FALSE(d.empty()) << n;
            EXPECT_TRUE(std::equal(d.begin(), d.end(), onFirstPlay[n].begin(), onFirstPlay[n].end())) << n;
            EXPECT_EQ(audio.clipLength(n), lengths[n]) << n;
        }
        EXPECT_EQ(audio.clipsMade(), names.size());
    }
    EXPECT_TRUE(platform::Log::take().empty()) << "every game clip is known";
    platform::Log::capture(false);
}

}  // namespace

namespace {

// The background's start can wait (out of the way of start-up's own making); a looping play asked for
// before it starts it at once, and a device closed before it never waits for it.
TEST(AudioBackgroundThread, AStartLaterIsBroughtForwardByALoopAskedForAndNotWaitedForOnClosing) {
    sdltest::useDummyDrivers();
    platform::Log::capture(true);
    std::atomic<int> made{0};
    auto provider = [&](const std::string&, int r) {
        ++made;
        return std::vector<float>(static_cast<std::size_t>(r / 10), 0.1f);
    };
    {
        MixerAudio audio(provider);
        ASSERT_TRUE(audio.open());
        audio.preloadInBackground({"theme", "chime"}, 3600.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(made.load(), 0) << "the background began before its time";
        audio.play(1, "theme", true, 1.0f);
        for (int i = 0; i < 2000 && !audio.sounding(1); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            audio.pumpPreload(0.0);
        }
        EXPECT_TRUE(audio.sounding(1)) << "the loop waited for the background's start time";
    }
    made = 0;
    {
        MixerAudio audio(provider);
        ASSERT_TRUE(audio.open());
        audio.preloadInBackground({"theme", "chime"}, 3600.0);
    }  // closing returns (the worker is woken and stops) instead of waiting an hour
    EXPECT_EQ(made.load(), 0);
    platform::Log::capture(false);
}

}  // namespace
