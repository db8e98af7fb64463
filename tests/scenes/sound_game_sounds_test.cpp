#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    const float level = GetParam() == "music" ? 0.35f : 0.7f;
    EXPECT_NEAR(synth::peak(s), level, 0.02f);
    EXPECT_GT(synth::rms(s), 0.05f * level) << "too quiet to hear beside its peak";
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
    EXPECT_NEAR(synth::peak(s), synth::peak(clip(GetParam())), 0.02f);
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
