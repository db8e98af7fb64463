#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "assets/sound/game_sounds.hpp"
#include "engine/media/synth.hpp"

namespace synth = eng::synth;

namespace {

constexpr int kRate = synth::kDefaultSampleRate;

const std::vector<std::string> kLoops{"spray", "iron", "sewing", "slide", "music"};

bool isLoop(const std::string& name) {
    return std::find(kLoops.begin(), kLoops.end(), name) != kLoops.end();
}

double seconds(const std::vector<float>& clip, int rate = kRate) {
    return static_cast<double>(clip.size()) / rate;
}

// Every clip is rendered once per test run; the tests read it from here.
const std::vector<float>& clip(const std::string& name) {
    static std::map<std::string, std::vector<float>> cache;
    auto found = cache.find(name);
    if (found == cache.end()) found = cache.emplace(name, dm::synthesizeGameSound(name, kRate)).first;
    return found->second;
}

// The sample-to-sample step that 99% of steps in the clip stay below.
float typicalLargeStep(const std::vector<float>& s) {
    std::vector<float> steps;
    steps.reserve(s.size());
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    const std::size_t at = steps.size() * 99 / 100;
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(at), steps.end());
    return steps[at];
}

}  // namespace

TEST(GameSounds, NamesAreTheGameClips) {
    const std::vector<std::string> expected{"click",    "pop",   "sparkle", "spray",    "iron",  "sewing",
                                            "register", "beep",  "wrong",   "scissors", "slide", "chalk",
                                            "whoosh",   "cheer", "button",  "music"};
    EXPECT_EQ(dm::gameSoundNames(), expected);
    for (const std::string& name : expected) EXPECT_EQ(dm::gameSoundLoops(name), isLoop(name)) << name;
}

TEST(GameSounds, UnknownNamesAndUnusableRatesGiveNothing) {
    for (const char* name : {"", "Click", "music ", "clicks", "applause"}) {
        EXPECT_TRUE(dm::synthesizeGameSound(name).empty()) << '"' << name << '"';
        EXPECT_FALSE(dm::gameSoundLoops(name)) << '"' << name << '"';
    }
    for (int rate : {0, -44100, 7999}) EXPECT_TRUE(dm::synthesizeGameSound("click", rate).empty()) << rate;
    EXPECT_FALSE(dm::synthesizeGameSound("click", 8000).empty());
}

class GameSoundClip : public testing::TestWithParam<std::string> {};

TEST_P(GameSoundClip, IsFiniteWithinRangeAndAtItsLevel) {
    const std::vector<float>& s = clip(GetParam());
    ASSERT_FALSE(s.empty());
    for (std::size_t i = 0; i < s.size(); ++i) {
        ASSERT_TRUE(std::isfinite(s[i])) << "sample " << i;
        ASSERT_LE(std::abs(s[i]), 1.f) << "sample " << i;
    }
    if (GetParam() == "music") {
        EXPECT_NEAR(synth::peak(s), 0.35f, 0.02f);
    } else {
        EXPECT_LE(synth::peak(s), 0.96f) << "room left below full scale";
        EXPECT_GT(synth::peak(s), 0.1f);
    }
}

// Loudness as the ear takes a short clip: the mean power of its 100 ms stretches that sound (within
// 20 dB of the loudest), in dB of full scale, after the K-weighting's high-shelf (+4 dB above about
// 1.5 kHz, where the ear is most sensitive) and low cut (below 100 Hz).
double loudness(const std::vector<float>& clip, int rate = kRate) {
    std::vector<float> k = clip;
    synth::Biquad lowCut = synth::Biquad::highPass(100.f, 0.5f, rate);
    synth::process(k, lowCut);
    synth::Biquad presence = synth::Biquad::highPass(1500.f, 0.707f, rate);
    std::vector<float> highs = k;
    synth::process(highs, presence);
    const float shelf = std::pow(10.f, 4.f / 20.f) - 1.f;
    for (std::size_t i = 0; i < k.size(); ++i) k[i] += shelf * highs[i];
    const std::size_t window = static_cast<std::size_t>(rate / 10);
    std::vector<double> powers;
    for (std::size_t start = 0; start < k.size(); start += window / 4) {
        const std::size_t end = std::min(k.size(), start + window);
        double sum = 0.0;
        for (std::size_t i = start; i < end; ++i) sum += double(k[i]) * k[i];
        powers.push_back(sum / double(end - start));
        if (end == k.size()) break;
    }
    const double top = *std::max_element(powers.begin(), powers.end());
    double sum = 0.0;
    int kept = 0;
    for (double p : powers)
        if (p >= top * 0.01) sum += p, ++kept;
    return 10.0 * std::log10(sum / kept);
}

// The share of a clip's power above 8 kHz.
double shareAbove8k(const std::vector<float>& clip) {
    std::vector<float> highs = clip;
    for (int pass = 0; pass < 2; ++pass) {  // 24 dB per octave below 8 kHz
        synth::Biquad cut = synth::Biquad::highPass(8000.f, 0.707f, kRate);
        synth::process(highs, cut);
    }
    double all = 0.0, high = 0.0;
    for (std::size_t i = 0; i < clip.size(); ++i)
        all += double(clip[i]) * clip[i], high += double(highs[i]) * highs[i];
    return all > 0.0 ? high / all : 0.0;
}

// Every effect is about as loud as every other, a few dB above the music, and none is harsh.
TEST(GameSounds, EffectsAreEquallyLoudAboveTheMusicAndNoneHarsh) {
    const double music = loudness(clip("music"));
    double quietest = 0.0, loudest = -200.0;
    for (const std::string& name : dm::gameSoundNames()) {
        if (name == "music") continue;
        SCOPED_TRACE(name);
        const double l = loudness(clip(name));
        quietest = std::min(quietest, l);
        loudest = std::max(loudest, l);
        EXPECT_LT(shareAbove8k(clip(name)), 0.03) << "harsh: much of it above 8 kHz";
    }
    EXPECT_LE(loudest - quietest, 1.5) << "the effects' loudness spreads too far";
    EXPECT_GE(quietest - music, 2.0) << "an effect is lost under the music";
    EXPECT_LE(loudest - music, 8.0) << "an effect is far louder than the music";
}

TEST_P(GameSoundClip, LastsAsLongAsItsKind) {
    const double length = seconds(clip(GetParam()));
    if (GetParam() == "music") {
        EXPECT_GE(length, 20.0);
        EXPECT_LE(length, 30.0);
    } else if (isLoop(GetParam())) {
        EXPECT_GE(length, 1.0);
        EXPECT_LE(length, 2.0);
    } else {
        EXPECT_GE(length, 0.05);
        EXPECT_LE(length, 1.5);
    }
}

TEST_P(GameSoundClip, EndsWithoutAClick) {
    const std::vector<float>& s = clip(GetParam());
    ASSERT_GE(s.size(), 2u);
    if (isLoop(GetParam())) {
        // Played round, the end meets the start near zero, and the step across the seam is no bigger than
        // the clip's own ordinary steps.
        EXPECT_LE(std::abs(s.front()), 0.01f);
        EXPECT_LE(std::abs(s.back()), 0.01f);
        EXPECT_LE(std::abs(s.front() - s.back()), std::max(typicalLargeStep(s), 0.002f));
    } else {
        EXPECT_LE(std::abs(s.front()), 0.002f);
        EXPECT_LE(std::abs(s.back()), 0.002f);
    }
}

TEST_P(GameSoundClip, IsTheSameEveryTime) {
    EXPECT_EQ(dm::synthesizeGameSound(GetParam(), kRate), clip(GetParam()));
}

TEST_P(GameSoundClip, KeepsItsLengthAndLevelAtAnotherRate) {
    const std::vector<float> s = dm::synthesizeGameSound(GetParam(), 22050);
    EXPECT_NEAR(seconds(s, 22050), seconds(clip(GetParam())), 0.001);
    for (float x : s) ASSERT_TRUE(std::isfinite(x) && std::abs(x) <= 1.f);
    if (GetParam() == "music") {
        EXPECT_NEAR(synth::peak(s), synth::peak(clip(GetParam())), 0.02f);
    } else {
        EXPECT_NEAR(loudness(s, 22050), loudness(clip(GetParam())), 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(AllClips, GameSoundClip, testing::ValuesIn(dm::gameSoundNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(GameSounds, SewingChattersTenToTwelveTimesASecond) {
    // The loudness envelope in 2 ms frames, and the lag (40 to 200 ms) at which it best matches itself
    // round the loop: that lag is the stitch period.
    const std::vector<float>& s = clip("sewing");
    const std::size_t frame = synth::samplesFor(0.002, kRate);
    std::vector<double> energy;
    for (std::size_t at = 0; at + frame <= s.size(); at += frame) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + frame; ++i) sum += static_cast<double>(s[i]) * s[i];
        energy.push_back(sum);
    }
    double mean = 0.0;
    for (double e : energy) mean += e / static_cast<double>(energy.size());
    for (double& e : energy) e -= mean;

    std::size_t bestLag = 0;
    double best = -1e300;
    for (std::size_t lag = 20; lag <= 100; ++lag) {
        double match = 0.0;
        for (std::size_t k = 0; k < energy.size(); ++k)
            match += energy[k] * energy[(k + lag) % energy.size()];
        if (match > best) {
            best = match;
            bestLag = lag;
        }
    }
    const double stitchesPerSecond = 1.0 / (static_cast<double>(bestLag) * 0.002);
    EXPECT_GE(stitchesPerSecond, 10.0);
    EXPECT_LE(stitchesPerSecond, 12.0);
}

TEST(GameSounds, MusicNeverFallsSilent) {
    // No stretch of a second is left without sound, and no stretch is much louder than the track as a whole.
    const std::vector<float>& s = clip("music");
    const float whole = synth::rms(s);
    const std::size_t window = synth::samplesFor(1.0, kRate);
    for (std::size_t at = 0; at + window <= s.size(); at += window / 2) {
        const float part = synth::rms(std::span<const float>(s).subspan(at, window));
        EXPECT_GT(part, 0.4f * whole) << "at " << static_cast<double>(at) / kRate << " s";
        EXPECT_LT(part, 2.f * whole) << "at " << static_cast<double>(at) / kRate << " s";
    }
}

// The music's samples, bit for bit, at two rates (a hash of their bits): how the track is made may
// change (it is made in less memory than a track per voice), what it sounds like may not.
TEST(GameSounds, TheMusicIsTheSameSamplesAsItHasAlwaysBeen) {
    const std::pair<int, std::uint64_t> cases[] = {{44100, 0x8e9260747e504f5aull},
                                                   {48000, 0x6ba9e8a50a1423a3ull}};
    for (const auto& [rate, expected] : cases) {
        const std::vector<float> music = dm::synthesizeGameSound("music", rate);
        std::uint64_t h = 1469598103934665603ull;  // FNV-1a over each sample's bits
        for (float f : music) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
        EXPECT_EQ(music.size(), static_cast<std::size_t>(24 * rate));
        EXPECT_EQ(h, expected) << "at " << rate << " Hz";
    }
}

TEST(GameSounds, SparkleRises) {
    // The chime runs upwards: its sound crosses zero more often towards the end of the run than at its start.
    const std::vector<float>& s = clip("sparkle");
    const auto crossingsIn = [&s](double from, double to) {
        std::size_t count = 0;
        for (std::size_t i = synth::samplesFor(from, kRate) + 1; i < synth::samplesFor(to, kRate); ++i) {
            if ((s[i - 1] < 0.f) != (s[i] < 0.f)) ++count;
        }
        return count;
    };
    EXPECT_GT(crossingsIn(0.27, 0.33), crossingsIn(0.0, 0.06) * 3 / 2);
}
