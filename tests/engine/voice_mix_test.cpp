// The sound device's mix: voices summed into 16-bit samples, once or looping, at a volume.
#include "engine/media/voice_mix.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

using eng::VoiceMix;
using Samples = std::vector<std::int16_t>;

// Checks the mixer by starting voices under numeric ids, pulling buffers of samples out of it and
// comparing them with sums worked out by hand or by a small model. Playback moves on only when a
// buffer is pulled, so the order of starts, stops and pulls in a test decides what each buffer
// holds. The same ids are then used to ask which voices are still playing, which shows when a slot
// has come free.
Samples mixed(VoiceMix& mix, std::size_t n) {
    Samples out(n, 12345);  // not silence: the mix must write every sample
    mix.mix(out);
    return out;
}

TEST(VoiceMix, SumsScalesClampsAndLoops) {
    struct Voice {
        Samples clip;
        bool loop;
        float volume;
    };
    struct Case {
        const char* what;
        std::vector<Voice> voices;
        std::size_t n;
        Samples expected;
    };
    // Volume scales each voice before the sum, and the sum is then held to 16 bits. At half volume
    // -200 gives -100. Two voices at 30000 make 60000, which is held to 32767, and 7.0 and -3.0
    // count as 1 and 0, so 100 + 0 = 100.
    const Case cases[] = {
        {"nothing playing is silence", {}, 4, {0, 0, 0, 0}},
        {"one voice at full volume, then silence",
         {{{100, -200, 300}, false, 1.0f}},
         5,
         {100, -200, 300, 0, 0}},
        {"half volume", {{{100, -200, 300}, false, 0.5f}}, 3, {50, -100, 150}},
        {"volume 0 is silence", {{{100, -200}, true, 0.0f}}, 2, {0, 0}},
        {"volumes outside [0, 1] are held to it", {{{100}, false, 7.0f}, {{100}, false, -3.0f}}, 1, {100}},
        {"two voices add", {{{100, 200}, false, 1.0f}, {{1, 2, 3}, false, 1.0f}}, 3, {101, 202, 3}},
        {"loud voices saturate instead of wrapping round",
         {{{30000, -30000, 32767}, false, 1.0f}, {{30000, -30000, 32767}, false, 1.0f}},
         3,
         {32767, -32768, 32767}},
        {"a loop starts again after its last sample", {{{1, 2, 3}, true, 1.0f}}, 8, {1, 2, 3, 1, 2, 3, 1, 2}},
        {"the full negative sample at full volume", {{{-32768}, false, 1.0f}}, 1, {-32768}},
    };
    for (const Case& c : cases) {
        VoiceMix mix;
        std::uint64_t id = 1;
        for (const Voice& v : c.voices) EXPECT_TRUE(mix.start(id++, v.clip, v.loop, v.volume)) << c.what;
        EXPECT_EQ(mixed(mix, c.n), c.expected) << c.what;
    }
}

TEST(VoiceMix, AVoicePlayedOnceEndsAtItsLastSampleAndALoopCarriesOnAcrossBuffers) {
    const Samples clip{1, 2, 3, 4, 5};
    VoiceMix mix;
    mix.start(1, clip, false, 1.0f);
    mix.start(2, clip, true, 1.0f);
    EXPECT_EQ(mixed(mix, 3), (Samples{2, 4, 6}));
    EXPECT_TRUE(mix.playing(1));
    // Both voices are at their fourth sample, so 4 + 4 and 5 + 5. The clip runs out exactly at the
    // end of this buffer, and voice 1 must count as ended now, not one buffer later.
    EXPECT_EQ(mixed(mix, 2), (Samples{8, 10})) << "the buffer ends with the clip";
    EXPECT_FALSE(mix.playing(1)) << "ended with its last sample";
    EXPECT_TRUE(mix.playing(2));
    EXPECT_EQ(mixed(mix, 4), (Samples{1, 2, 3, 4})) << "the loop goes on where it was";
    EXPECT_EQ(mix.playingCount(), 1u);
}

TEST(VoiceMix, StartingAPlayingVoiceRestartsItInItsOwnSlot) {
    const Samples clip{10, 20, 30, 40};
    VoiceMix mix(2);
    mix.start(7, clip, true, 1.0f);
    mixed(mix, 3);
    EXPECT_TRUE(mix.start(7, clip, true, 0.5f));
    EXPECT_EQ(mix.playingCount(), 1u);
    // After three samples the voice stood at 40. Going on from there at half volume would give 20,
    // 5; a restart gives 10 and 20 halved.
    EXPECT_EQ(mixed(mix, 2), (Samples{5, 10})) << "from its first sample, at its new volume";
    EXPECT_TRUE(mix.start(8, clip, false, 1.0f)) << "the second slot is still free";
    EXPECT_FALSE(mix.start(7, Samples{}, false, 1.0f)) << "an empty clip plays nothing";
    EXPECT_FALSE(mix.playing(7)) << "and stops the voice it replaces";
}

TEST(VoiceMix, EverySlotTakenRefusesANewVoiceUntilOneStops) {
    const Samples clip(100, 1);
    VoiceMix mix(3);
    for (std::uint64_t v = 1; v <= 3; ++v) EXPECT_TRUE(mix.start(v, clip, true, 1.0f));
    EXPECT_FALSE(mix.start(4, clip, true, 1.0f));
    EXPECT_FALSE(mix.playing(4));
    mix.stop(1);
    mix.stop(99);  // never played: nothing happens
    EXPECT_TRUE(mix.start(4, clip, true, 1.0f));
    // Voices 2, 3 and 4 each add 1, so the refused start left nothing behind and the freed slot
    // went to voice 4.
    EXPECT_EQ(mixed(mix, 1), (Samples{3}));
    mix.stopAll();
    EXPECT_EQ(mixed(mix, 1), (Samples{0}));
}

// Random starts, stops and buffer lengths (longer than the mix's own block too) against a plain model:
// each voice a position in its clip, the sum clamped once.
TEST(VoiceMix, MatchesAPlainModelOverRandomPlay) {
    std::mt19937 rng(2024);
    std::vector<Samples> clips;
    for (std::size_t len : {1u, 7u, 512u, 513u, 3000u}) {
        Samples c(len);
        for (auto& s : c)
            s = static_cast<std::int16_t>(std::uniform_int_distribution<int>(-32768, 32767)(rng));
        clips.push_back(c);
    }
    struct Model {
        // Points into clips, which must therefore be filled before the rounds begin and not grow
        // afterwards.
        const Samples* clip;
        std::size_t at;
        bool loop;
        std::int32_t gain;
    };
    std::map<std::uint64_t, Model> model;
    VoiceMix mix(6);
    for (int round = 0; round < 400; ++round) {
        // Eight ids compete for six slots, so refusals, restarts and stops of voices that are not
        // playing can all come up.
        const std::uint64_t voice = std::uniform_int_distribution<std::uint64_t>(1, 8)(rng);
        if (rng() % 3 == 0) {
            mix.stop(voice);
            model.erase(voice);
        } else {
            const Samples& clip = clips[rng() % clips.size()];
            const bool loop = rng() % 2 == 0;
            const float volume = static_cast<float>(rng() % 5) / 4.0f;
            // A voice that is already playing may restart even with all six slots taken; only a
            // new id is refused.
            const bool full = model.size() == 6 && !model.count(voice);
            EXPECT_EQ(mix.start(voice, clip, loop, volume), !full);
            if (!full) model[voice] = {&clip, 0, loop, static_cast<std::int32_t>(volume * 65536.0f)};
        }
        const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 1500)(rng);
        Samples expected(n);
        for (std::size_t k = 0; k < n; ++k) {
            std::int32_t sum = 0;
            for (auto& [id, m] : model) {
                if (m.at >= m.clip->size()) continue;
                // The gain is in 1/65536 steps and the shift rounds down, so -1 at half volume
                // stays -1. Each voice is rounded by itself before it is added.
                sum += static_cast<std::int32_t>((static_cast<std::int64_t>((*m.clip)[m.at]) * m.gain) >> 16);
                if (++m.at == m.clip->size() && m.loop) m.at = 0;
            }
            // Clamping waits until all voices are in: 30000 + 30000 - 30000 gives 30000, while
            // clamping after each addition would give 2767.
            expected[k] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
        }
        // A loop has already wrapped to 0, so only voices played once can be at their end here.
        // Removing them now frees their slots for the next round's full check.
        std::erase_if(model, [](const auto& e) { return e.second.at >= e.second.clip->size(); });
        ASSERT_EQ(mixed(mix, n), expected) << "round " << round;
        for (std::uint64_t v = 1; v <= 8; ++v) EXPECT_EQ(mix.playing(v), model.count(v) != 0) << round;
    }
}

}  // namespace
