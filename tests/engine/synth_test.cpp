/*
 * Checks sound generation piece by piece, from envelopes, sweeps, oscillators and seeded noise
 * through filters and echoes to whole tones, loops, level helpers and 16-bit WAV output. Signals
 * are vectors of float samples, rendered at kRate unless a test sets its own rate. They are
 * compared with values worked out by hand or measured by a property, such as sign changes per
 * second, RMS level or the likeness of neighbouring samples. Oscillators, noise, filters and
 * echoes carry state from one sample to the next, so samples must be fed in order and a comparison
 * needs both sides to start from the same state.
 */
#include "engine/media/synth.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace synth = eng::synth;

namespace {

// Samples per second. It divides evenly by 10, so kRate / 10 is 4410 samples, exactly 0.1 s.
constexpr int kRate = 44100;

// Zero counts as non-negative, so the run -1, 0, 1 gives one change and not two. Vectors with
// fewer than two samples give 0.
std::size_t signChanges(const std::vector<float>& samples) {
    std::size_t count = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if ((samples[i - 1] < 0.f) != (samples[i] < 0.f)) ++count;
    }
    return count;
}

// The oscillator is new on each call, so the wave starts at phase 0. At the default rate, 0.5 s
// gives 22050 samples.
std::vector<float> sineWave(double frequency, double seconds, int rate = kRate) {
    synth::Oscillator osc(synth::Waveform::Sine, rate);
    std::vector<float> out(synth::samplesFor(seconds, rate), 0.f);
    for (float& x : out) x = osc.next(frequency);
    return out;
}

// Each call seeds its own generator, so the same count and seed give the same samples whatever ran
// before.
std::vector<float> whiteNoise(std::size_t count, std::uint64_t seed) {
    synth::Noise noise(seed);
    std::vector<float> out(count, 0.f);
    for (float& x : out) x = noise.white();
    return out;
}

// Sums the products of each sample with its successor, measured from the mean, and divides by the
// summed squares. The samples 1, -1, 1, -1 give -3 / 4 = -0.75; independent samples come out near
// 0 and slowly changing ones near 1. The input must not be empty or constant, since both lead to 0
// / 0.
float lagOneCorrelation(const std::vector<float>& x) {
    double mean = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
    double num = 0.0, den = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        den += (x[i] - mean) * (x[i] - mean);
        // The last sample has no successor, so it adds to the divisor only.
        if (i + 1 < x.size()) num += (x[i] - mean) * (x[i + 1] - mean);
    }
    return static_cast<float>(num / den);
}

}  // namespace

// ----------------------------------------------------------------------------------------------- envelopes

struct EnvelopePoint {
    // Seconds since note-on; negative means before it.
    float t;
    // The moment the note is let go, on the same clock as t. The release starts here, even if the
    // attack or decay is unfinished.
    float gate;
    float level;
};

// The values are 0.1 s attack, 0.2 s decay, sustain level 0.5 and 0.4 s release. For the last
// point, the level at gate 0.15 is 1 - 0.5 * 0.05 / 0.2 = 0.875; at t = 0.35, 0.2 s of the 0.4 s
// release has passed, which leaves half of that, 0.4375.
TEST(SynthAdsr, LevelAtKeyPoints) {
    const synth::Adsr env{0.1f, 0.2f, 0.5f, 0.4f};
    const EnvelopePoint points[] = {
        {-0.01f, 1.f, 0.f},     // before note-on
        {0.f, 1.f, 0.f},        // attack starts from silence
        {0.05f, 1.f, 0.5f},     // half-way up
        {0.1f, 1.f, 1.f},       // top of the attack
        {0.2f, 1.f, 0.75f},     // half-way down the decay
        {0.3f, 1.f, 0.5f},      // sustain reached
        {0.9f, 1.f, 0.5f},      // held
        {1.f, 1.f, 0.5f},       // release starts from the sustain level
        {1.2f, 1.f, 0.25f},     // half-way through the release
        {1.4f, 1.f, 0.f},       // released
        {3.f, 1.f, 0.f},        // long after
        {0.05f, 0.05f, 0.5f},   // gate ends mid-attack...
        {0.25f, 0.05f, 0.25f},  // ...and the release falls from the level reached, not from the top
        {0.45f, 0.05f, 0.f},
        {0.35f, 0.15f, 0.4375f},  // gate ends mid-decay at 0.875: half-way through its release
    };
    for (const EnvelopePoint& p : points) {
        EXPECT_NEAR(env.at(p.t, p.gate), p.level, 1e-5f) << "t=" << p.t << " gate=" << p.gate;
    }
    // The length is the gate plus the release, 1 + 0.4.
    EXPECT_FLOAT_EQ(env.length(1.f), 1.4f);
}

// Without attack and decay the sustain level holds from t = 0. At t equal to the gate the release
// counts as begun, and with no length it is over at once, so the level there is already 0.
TEST(SynthAdsr, ZeroLengthSegmentsNeitherDivideByZeroNorLinger) {
    const synth::Adsr instant{0.f, 0.f, 0.6f, 0.f};
    EXPECT_FLOAT_EQ(instant.at(0.f, 0.5f), 0.6f);
    EXPECT_FLOAT_EQ(instant.at(0.49f, 0.5f), 0.6f);
    EXPECT_FLOAT_EQ(instant.at(0.5f, 0.5f), 0.f);
    EXPECT_FLOAT_EQ(instant.length(0.5f), 0.5f);
}

// The level is 0.5 to the power t / halfLife: 0.6 / 0.2 is three halvings, 0.125. A half-life of 0
// means no decay at all, so even t = 5 gives 1.
TEST(SynthEnvelope, ExpDecayHalvesEveryHalfLife) {
    EXPECT_FLOAT_EQ(synth::expDecay(0.f, 0.2f), 1.f);
    EXPECT_FLOAT_EQ(synth::expDecay(0.2f, 0.2f), 0.5f);
    EXPECT_FLOAT_EQ(synth::expDecay(0.6f, 0.2f), 0.125f);
    EXPECT_FLOAT_EQ(synth::expDecay(5.f, 0.f), 1.f);
}

// Times before the start or past the end hold the nearer end value. Half-way, the exponential
// curve gives 100 * sqrt(400 / 100) = 200, where the linear one gives 100 + 300 / 2 = 250.
TEST(SynthSweep, GlidesBetweenItsEnds) {
    const synth::Sweep exponential{100.f, 400.f, 1.f, synth::Sweep::Curve::Exponential};
    EXPECT_FLOAT_EQ(exponential.at(-1.f), 100.f);
    EXPECT_FLOAT_EQ(exponential.at(0.f), 100.f);
    EXPECT_NEAR(exponential.at(0.5f), 200.f, 1e-3f);  // equal ratios in equal times
    EXPECT_FLOAT_EQ(exponential.at(1.f), 400.f);
    EXPECT_FLOAT_EQ(exponential.at(9.f), 400.f);

    const synth::Sweep linear{100.f, 400.f, 1.f, synth::Sweep::Curve::Linear};
    EXPECT_FLOAT_EQ(linear.at(0.5f), 250.f);
    // An exponential glide through zero cannot be, so it falls back to linear.
    const synth::Sweep throughZero{-1.f, 1.f, 2.f, synth::Sweep::Curve::Exponential};
    EXPECT_FLOAT_EQ(throughZero.at(1.f), 0.f);
    // With no duration the sweep has already arrived at t = 0, and no division by that duration
    // may spoil the result.
    const synth::Sweep instant{100.f, 400.f, 0.f};
    EXPECT_FLOAT_EQ(instant.at(0.f), 400.f);
}

// ---------------------------------------------------------------------------------------------- oscillators

struct WavePoint {
    synth::Waveform wave;
    // Counted in cycles, not radians: 0.25 is a quarter of the way through.
    double phase;
    float value;
};

TEST(SynthWaveform, ShapeAtKeyPhases) {
    using W = synth::Waveform;
    // The saw starts at 0, climbs towards 1, drops to -1 at phase 0.5 and climbs back; the sample
    // on the drop itself belongs to the lower side. Phases 1.25 and -0.75 both wrap to 0.25. The
    // square is sampled away from its edges.
    const WavePoint points[] = {
        {W::Sine, 0.0, 0.f},       {W::Sine, 0.25, 1.f},       {W::Sine, 0.5, 0.f},
        {W::Sine, 0.75, -1.f},     {W::Square, 0.1, 1.f},      {W::Square, 0.6, -1.f},
        {W::Triangle, 0.0, 0.f},   {W::Triangle, 0.25, 1.f},   {W::Triangle, 0.5, 0.f},
        {W::Triangle, 0.75, -1.f}, {W::Triangle, 0.125, 0.5f}, {W::Saw, 0.0, 0.f},
        {W::Saw, 0.25, 0.5f},      {W::Saw, 0.5, -1.f},        {W::Saw, 0.75, -0.5f},
        {W::Sine, 1.25, 1.f},      {W::Sine, -0.75, 1.f},      {W::Saw, 3.25, 0.5f},  // phases wrap
    };
    for (const WavePoint& p : points) {
        EXPECT_NEAR(synth::waveformAt(p.wave, p.phase), p.value, 1e-6f)
            << "wave " << static_cast<int>(p.wave) << " phase " << p.phase;
    }
}

// Covers one full cycle in 10001 steps, both ends included. Keeping the largest error makes a
// failure report one number instead of thousands.
TEST(SynthWaveform, SineMatchesTheLibrarySine) {
    float worst = 0.f;
    for (int i = 0; i <= 10000; ++i) {
        const double phase = i / 10000.0;
        const float expected = static_cast<float>(std::sin(synth::kTwoPi * phase));
        worst = std::max(worst, std::abs(synth::waveformAt(synth::Waveform::Sine, phase) - expected));
    }
    EXPECT_LT(worst, 1e-6f);
}

struct OscillatorCase {
    synth::Waveform wave;
    double frequency;
};

class SynthOscillatorFrequency : public testing::TestWithParam<OscillatorCase> {};

// Every waveform crosses zero twice a cycle, so one second at f hertz has 2f sign changes.
TEST_P(SynthOscillatorFrequency, CrossesZeroTwicePerCycle) {
    const OscillatorCase c = GetParam();
    synth::Oscillator osc(c.wave, kRate);
    std::vector<float> out(kRate, 0.f);
    for (float& x : out) x = osc.next(c.frequency);
    const double crossings = static_cast<double>(signChanges(out));
    // At 440 Hz this expects 880 changes. The margin of 2 covers crossings that fall just inside
    // or outside the second at either end.
    EXPECT_NEAR(crossings, 2.0 * c.frequency, 2.0);
    // The band-limited edges may round a corner but never overshoot.
    EXPECT_LE(synth::peak(out), 1.0001f);
}

// The frequencies include awkward ones: 97.5 Hz ends its second in mid-cycle, and 3000 Hz leaves
// 14.7 samples to a cycle, so that smoothed edges take up a larger share of it.
INSTANTIATE_TEST_SUITE_P(AllWaves, SynthOscillatorFrequency,
                         testing::Values(OscillatorCase{synth::Waveform::Sine, 440.0},
                                         OscillatorCase{synth::Waveform::Sine, 97.5},
                                         OscillatorCase{synth::Waveform::Square, 440.0},
                                         OscillatorCase{synth::Waveform::Square, 3000.0},
                                         OscillatorCase{synth::Waveform::Triangle, 261.6},
                                         OscillatorCase{synth::Waveform::Triangle, 1500.0},
                                         OscillatorCase{synth::Waveform::Saw, 440.0},
                                         OscillatorCase{synth::Waveform::Saw, 2500.0}));

TEST(SynthOscillator, KeepsItsPhaseOverALongTrack) {
    // After exactly 30 s at 441 Hz an oscillator must be back at phase 0, not drifted by rounding.
    synth::Oscillator osc(synth::Waveform::Sine, kRate);
    // At 441 Hz a cycle is 100 samples, so these 1,323,000 samples make 13,230 whole cycles.
    for (int i = 0; i < 30 * kRate; ++i) osc.next(441.0);
    // A phase just below 1 is as close to 0 as one just above it, so the shorter way round is
    // measured.
    const double drift = std::min(osc.phase(), 1.0 - osc.phase());
    EXPECT_LT(drift, 1e-6);
}

TEST(SynthOscillator, BandLimitedSawDiffersFromNaiveOnlyAtItsJump) {
    synth::Oscillator osc(synth::Waveform::Saw, kRate);
    const double frequency = 441.0;  // 100 samples a cycle
    for (int i = 0; i < 400; ++i) {
        // Worked out afresh from i, not summed up, so the reference gathers no rounding error. It
        // also fixes that next returns the sample at the present phase and moves on afterwards,
        // since i = 0 must match phase 0.
        const double phase = std::fmod(i * frequency / kRate, 1.0);
        const float naive = synth::waveformAt(synth::Waveform::Saw, phase);
        const float smooth = osc.next(frequency);
        const double fromJump = std::abs(phase - 0.5);
        // At 100 samples a cycle, 0.02 is two samples on either side of the jump. Those are left
        // unchecked, because there the smoothing is meant to differ.
        if (fromJump > 0.02) {
            EXPECT_NEAR(smooth, naive, 1e-5f) << i;
        }
    }
}

// Note 69 is the 440 Hz reference and each 12 notes double or halve the pitch. Note 60 lies 9
// below, so it gives 440 * 2^(-9/12), about 261.6256.
TEST(SynthMidi, NoteNumbersToHertz) {
    EXPECT_DOUBLE_EQ(synth::midiToHz(69), 440.0);
    EXPECT_DOUBLE_EQ(synth::midiToHz(81), 880.0);
    EXPECT_DOUBLE_EQ(synth::midiToHz(57), 220.0);
    EXPECT_NEAR(synth::midiToHz(60), 261.6256, 1e-4);
}

TEST(SynthSamples, SamplesForRoundsAndRefusesNegatives) {
    EXPECT_EQ(synth::samplesFor(1.0, 44100), 44100u);
    EXPECT_EQ(synth::samplesFor(0.5, 22050), 11025u);
    EXPECT_EQ(synth::samplesFor(1.0 / 3.0, 3), 1u);
    EXPECT_EQ(synth::samplesFor(-1.0, 44100), 0u);
    // Converting NaN to an integer is undefined in C++, so it has to be caught first and count as
    // no samples.
    EXPECT_EQ(synth::samplesFor(std::numeric_limits<double>::quiet_NaN(), 44100), 0u);
    EXPECT_EQ(synth::samplesFor(2.0, 0), 2u);  // a rate below 1 counts as 1
}

// ---------------------------------------------------------------------------------------------------- noise

TEST(SynthNoise, SameSeedSameSamplesOtherSeedOthers) {
    EXPECT_EQ(whiteNoise(1000, 42), whiteNoise(1000, 42));
    EXPECT_NE(whiteNoise(1000, 42), whiteNoise(1000, 43));
}

TEST(SynthNoise, GeneratorIsSplitMix64) {
    // The first output of SplitMix64 seeded with 0, from its reference implementation: pins the sequence,
    // so every machine and every build renders the same clips.
    synth::Noise noise(0);
    EXPECT_EQ(noise.nextBits(), 0xE220A8397B1DCDAFull);
}

// The seed is fixed, so these statistics come out the same in every run and the margins cannot
// fail by chance. Both kinds of noise come from one generator, white first, so swapping the two
// loops would change the samples measured.
TEST(SynthNoise, WhiteIsFlatAndPinkLeansLow) {
    synth::Noise noise(7);
    std::vector<float> white(200000, 0.f), pink(200000, 0.f);
    for (float& x : white) x = noise.white();
    for (float& x : pink) x = noise.pink();

    const auto [wLow, wHigh] = std::minmax_element(white.begin(), white.end());
    // The range is half open: -1 may occur, 1 may not.
    EXPECT_GE(*wLow, -1.f);
    EXPECT_LT(*wHigh, 1.f);
    EXPECT_NEAR(std::accumulate(white.begin(), white.end(), 0.0) / white.size(), 0.0, 0.01);
    EXPECT_NEAR(synth::rms(white), 1.0 / std::sqrt(3.0), 0.01);  // uniform on [-1, 1)
    EXPECT_NEAR(lagOneCorrelation(white), 0.f, 0.01f);

    EXPECT_LE(synth::peak(pink), 1.f);
    EXPECT_GT(synth::rms(pink), 0.1f);
    EXPECT_GT(lagOneCorrelation(pink), 0.5f);  // low frequencies dominate: neighbours are alike
}

// ------------------------------------------------------------------------------------------------- filters

namespace {

// RMS gain of a filter for a sine of `frequency`, measured after it has settled.
template <class Filter>
float gainAt(Filter filter, double frequency) {
    // The filter arrives by value, so each measurement works on its own copy and leaves the
    // caller's state alone.
    std::vector<float> signal = sineWave(frequency, 0.5);
    synth::process(std::span<float>(signal), filter);
    // Drops the first 0.1 s, in which the filter is still responding to the sudden start of the
    // sine, and measures the remaining 0.4 s.
    const std::vector<float> settled(signal.begin() + kRate / 10, signal.end());
    // A full-scale sine has an RMS of 1 / sqrt(2), so dividing by that makes 1 mean "passed
    // unchanged".
    return synth::rms(settled) / static_cast<float>(1.0 / std::sqrt(2.0));
}

}  // namespace

TEST(SynthFilter, PassesItsBandAndAttenuatesTheRest) {
    struct Case {
        const char* name;
        // A std::function lets filters of different types share one table. Each call builds its
        // filter anew, so the pass and stop measurements do not affect each other.
        std::function<float(double)> gain;
        double pass, stop;  // a frequency in the pass band and one in the stop band
        float passAtLeast, stopAtMost;
    };
    const Case cases[] = {
        {"one-pole low-pass 500", [](double f) { return gainAt(synth::OnePole::lowPass(500.f, kRate), f); },
         50.0, 10000.0, 0.95f, 0.07f},
        {"one-pole high-pass 2000",
         [](double f) { return gainAt(synth::OnePole::highPass(2000.f, kRate), f); }, 15000.0, 100.0, 0.95f,
         0.07f},
        {"biquad low-pass 1000",
         [](double f) { return gainAt(synth::Biquad::lowPass(1000.f, 0.707f, kRate), f); }, 100.0, 8000.0,
         0.97f, 0.02f},
        {"biquad high-pass 1000",
         [](double f) { return gainAt(synth::Biquad::highPass(1000.f, 0.707f, kRate), f); }, 8000.0, 100.0,
         0.97f, 0.02f},
        {"biquad band-pass 1000, above",
         [](double f) { return gainAt(synth::Biquad::bandPass(1000.f, 2.f, kRate), f); }, 1000.0, 10000.0,
         0.97f, 0.1f},
        {"biquad band-pass 1000, below",
         [](double f) { return gainAt(synth::Biquad::bandPass(1000.f, 2.f, kRate), f); }, 1000.0, 100.0,
         0.97f, 0.1f},
    };
    // The stop limits follow from the filter order. A one-pole falls about in step with frequency:
    // 10000 Hz is 20 times its 500 Hz cutoff, so about 0.05 is left, under the 0.07 allowed. A
    // biquad falls with the square: 8 times its cutoff leaves about 1/64, or 0.016, under 0.02.
    // The upper limit of 1.02 rules out a boost in the pass band.
    for (const Case& c : cases) {
        const float pass = c.gain(c.pass);
        EXPECT_GE(pass, c.passAtLeast) << c.name;
        EXPECT_LE(pass, 1.02f) << c.name;
        EXPECT_LE(c.gain(c.stop), c.stopAtMost) << c.name;
    }
}

TEST(SynthFilter, ChangingTheCutoffKeepsTheState) {
    // A low-pass settled on a steady level stays on it when its cutoff moves: no jump, no restart from 0.
    synth::Biquad biquad = synth::Biquad::lowPass(500.f, 0.707f, kRate);
    synth::OnePole onePole = synth::OnePole::lowPass(500.f, kRate);
    // A tenth of a second of steady 0.8 brings both outputs to the input level before the cutoff
    // moves.
    for (int i = 0; i < kRate / 10; ++i) {
        biquad.process(0.8f);
        onePole.process(0.8f);
    }
    biquad.set(synth::FilterType::LowPass, 3000.f, 0.707f, kRate);
    onePole.set(synth::FilterType::LowPass, 3000.f, kRate);
    EXPECT_NEAR(biquad.process(0.8f), 0.8f, 1e-3f);
    EXPECT_NEAR(onePole.process(0.8f), 0.8f, 1e-3f);

    // After a reset a filter is as good as new.
    biquad.reset();
    onePole.reset();
    // Built at 3000 and not at 500, because reset clears the remembered samples but keeps the
    // cutoff set last.
    synth::Biquad freshBiquad = synth::Biquad::lowPass(3000.f, 0.707f, kRate);
    synth::OnePole freshOnePole = synth::OnePole::lowPass(3000.f, kRate);
    // The input changes from sample to sample, so any leftover state would show in one of the
    // outputs.
    for (float x : {0.8f, -0.3f, 0.5f}) {
        EXPECT_FLOAT_EQ(biquad.process(x), freshBiquad.process(x));
        EXPECT_FLOAT_EQ(onePole.process(x), freshOnePole.process(x));
    }
}

// The cutoff of 40000 Hz lies above half the rate, 22050 Hz. Used as it is, it could give
// coefficients that make the output grow without bound. Finite samples and a peak under 4, for
// input within -1 to 1, show that it does not.
TEST(SynthFilter, CutoffAboveNyquistStaysStable) {
    synth::Biquad biquad = synth::Biquad::lowPass(40000.f, 0.707f, kRate);
    std::vector<float> noise = whiteNoise(kRate, 3);
    synth::process(std::span<float>(noise), biquad);
    for (float x : noise) ASSERT_TRUE(std::isfinite(x));
    EXPECT_LT(synth::peak(noise), 4.f);
}

TEST(SynthEcho, ImpulseReturnsAtEachDelayFeedbackTimesQuieter) {
    constexpr int rate = 1000;  // 10 ms is 10 samples
    // The arguments are delay in seconds, feedback, echo level and rate. The impulse passes at
    // full strength, its first echo comes at 0.4, and each later one is halved by the feedback:
    // 0.2, then 0.1. A fourth would fall on sample 40, past the 35 rendered.
    synth::Echo echo(0.01f, 0.5f, 0.4f, rate);
    std::vector<float> out(35, 0.f);
    out[0] = 1.f;
    synth::process(std::span<float>(out), echo);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float expected = i == 0 ? 1.f : i == 10 ? 0.4f : i == 20 ? 0.2f : i == 30 ? 0.1f : 0.f;
        EXPECT_NEAR(out[i], expected, 1e-6f) << i;
    }
}

TEST(SynthEcho, DampingSoftensTheEchoes) {
    constexpr int rate = 1000;
    synth::Echo plain(0.01f, 0.5f, 1.f, rate);
    // The extra argument is the damping cutoff in hertz; the two echoes are otherwise alike.
    synth::Echo damped(0.01f, 0.5f, 1.f, rate, 50.f);
    std::vector<float> a(40, 0.f), b(40, 0.f);
    a[0] = b[0] = 1.f;
    synth::process(std::span<float>(a), plain);
    synth::process(std::span<float>(b), damped);
    // Leaves out the first five samples, which hold the direct impulse. It is 1 in both buffers
    // and would otherwise be the peak of each, hiding the softer echoes.
    EXPECT_LT(synth::peak(std::span<const float>(b).subspan(5)),
              0.5f * synth::peak(std::span<const float>(a).subspan(5)));
}

TEST(SynthLoop, ProcessLoopedJoinsTheSeam) {
    // Filtering a loop with processLooped gives what the middle copy of the loop played three times in a row
    // would give: the start follows on from the end.
    const std::vector<float> loop = whiteNoise(4410, 11);
    std::vector<float> looped = loop;
    synth::Biquad filter = synth::Biquad::lowPass(800.f, 0.707f, kRate);
    synth::processLooped(std::span<float>(looped), filter);

    std::vector<float> threeTimes;
    // The first copy warms the reference filter up, so that by the second it has the end of the
    // loop behind it. The check reads that second copy, which begins at loop.size().
    for (int i = 0; i < 3; ++i) threeTimes.insert(threeTimes.end(), loop.begin(), loop.end());
    synth::Biquad reference = synth::Biquad::lowPass(800.f, 0.707f, kRate);
    synth::process(std::span<float>(threeTimes), reference);
    for (std::size_t i = 0; i < loop.size(); ++i) {
        ASSERT_NEAR(looped[i], threeTimes[loop.size() + i], 1e-4f) << i;
    }
}

// ------------------------------------------------------------------------------------------------- tones

TEST(SynthTone, LastsItsEnvelopeAndSoundsItsPitch) {
    synth::ToneDef tone;
    tone.frequency = 500.f;
    tone.gate = 0.5f;
    tone.envelope = synth::Adsr{0.01f, 0.f, 1.f, 0.1f};
    std::vector<float> out(kRate, 0.f);
    synth::addTone(out, 1000, tone, kRate);

    const auto firstSound = std::find_if(out.begin(), out.end(), [](float x) { return x != 0.f; });
    const auto lastSound = std::find_if(out.rbegin(), out.rend(), [](float x) { return x != 0.f; });
    EXPECT_NEAR(std::distance(out.begin(), firstSound), 1001, 1);  // the first sample is at level 0
    // Measured from a reverse iterator to rend, so the distance is the index of the last non-zero
    // sample plus one.
    EXPECT_NEAR(static_cast<double>(std::distance(lastSound, out.rend())), 1000 + 0.6 * kRate, 2.0);
    // Runs from 0.1 s after the start up to the gate, past the attack and before the release. That
    // is 0.4 s at 500 Hz, so 400 sign changes.
    const std::vector<float> held(out.begin() + 1000 + kRate / 10, out.begin() + 1000 + kRate / 2);
    EXPECT_NEAR(static_cast<double>(signChanges(held)), 2.0 * 500 * 0.4, 2.0);
}

TEST(SynthTone, HalfLifeFadesAndGlideArrives) {
    synth::ToneDef tone;
    tone.frequency = 1000.f;
    tone.gate = 1.f;
    // A flat envelope: full level at once and no tail. Any fading measured below then comes from
    // the half-life alone.
    tone.envelope = synth::Adsr{0.f, 0.f, 1.f, 0.f};
    tone.halfLife = 0.1f;
    std::vector<float> out(kRate, 0.f);
    synth::addTone(out, 0, tone, kRate);
    // 100 samples are a little over two cycles at 1000 Hz, enough to catch a crest, yet short
    // enough that the level hardly fades within them.
    const auto windowPeak = [&out](double at) {
        return synth::peak(std::span<const float>(out).subspan(synth::samplesFor(at, kRate), 100));
    };
    EXPECT_NEAR(windowPeak(0.0), 1.f, 0.01f);
    EXPECT_NEAR(windowPeak(0.1), 0.5f, 0.01f);
    EXPECT_NEAR(windowPeak(0.3), 0.125f, 0.005f);

    synth::ToneDef glide;
    glide.frequency = 200.f;
    glide.glideTo = 800.f;
    glide.gate = 0.5f;
    // The long release keeps the tone sounding after its gate, so that the pitch it holds there
    // can be measured.
    glide.envelope = synth::Adsr{0.f, 0.f, 1.f, 0.5f};
    std::vector<float> gliding(kRate, 0.f);
    synth::addTone(gliding, 0, glide, kRate);
    // Over the first 0.1 s the pitch is near 200 Hz; after the gate it holds 800 Hz.
    const std::vector<float> start(gliding.begin(), gliding.begin() + kRate / 10);
    const std::vector<float> end(gliding.begin() + kRate / 2 + 1, gliding.begin() + kRate * 6 / 10);
    // Two changes a cycle over 0.1 s, hence the division by 0.2. Gliding by equal ratios over the
    // 0.5 s gate, the pitch climbs from 200 to about 264 Hz in this stretch and averages about
    // 230.
    EXPECT_NEAR(static_cast<double>(signChanges(start)) / 0.2, 230.0, 25.0);
    EXPECT_NEAR(static_cast<double>(signChanges(end)) / 0.2, 800.0, 12.0);
}

TEST(SynthTone, WrapAddsTheTailAtTheStartClipDropsIt) {
    synth::ToneDef tone;
    tone.frequency = 300.f;
    tone.gate = 0.15f;
    tone.envelope = synth::Adsr{0.01f, 0.05f, 0.5f, 0.05f};
    // The tone starts at 0.2 s and lasts 0.15 + 0.05 s, so it ends at 0.4 s. The 0.5 s buffer
    // holds all of it, while the 0.3 s ones cut it 0.1 s short.
    const std::size_t start = synth::samplesFor(0.2, kRate);

    std::vector<float> whole(synth::samplesFor(0.5, kRate), 0.f);
    synth::addTone(whole, start, tone, kRate);
    std::vector<float> wrapped(synth::samplesFor(0.3, kRate), 0.f);
    synth::addTone(wrapped, start, tone, kRate, synth::Edge::Wrap);
    std::vector<float> clipped(synth::samplesFor(0.3, kRate), 0.f);
    synth::addTone(clipped, start, tone, kRate, synth::Edge::Clip);

    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        // What the full rendering holds one buffer length further on. Wrapping must add exactly
        // this to the sample here, and clipping must leave it out.
        const float tail = i + wrapped.size() < whole.size() ? whole[i + wrapped.size()] : 0.f;
        ASSERT_FLOAT_EQ(wrapped[i], whole[i] + tail) << i;
        ASSERT_FLOAT_EQ(clipped[i], whole[i]) << i;
    }
    // These samples lie well before the tone's start, so sound in them can come just from the
    // wrapped tail. Without this check, a silent tail would satisfy the loop above too.
    EXPECT_GT(synth::peak(std::span<const float>(wrapped).first(1000)), 0.1f);

    // A start beyond a loop's length wraps too.
    std::vector<float> late(wrapped.size(), 0.f);
    synth::addTone(late, start + wrapped.size(), tone, kRate, synth::Edge::Wrap);
    EXPECT_EQ(late, wrapped);
}

// Half of 22050 is 11025, so a 12000 Hz tone cannot be represented there and would fold down to a
// false 10050 Hz. At kRate the limit is 22050 and the same tone sounds.
TEST(SynthTone, ToneAtNyquistIsLeftOut) {
    synth::ToneDef tone;
    tone.frequency = 12000.f;
    std::vector<float> out(4000, 0.f);
    synth::addTone(out, 0, tone, 22050);
    EXPECT_EQ(synth::peak(out), 0.f);
    synth::addTone(out, 0, tone, kRate);
    EXPECT_GT(synth::peak(out), 0.f);
}

// -------------------------------------------------------------------------------------------- buffer helpers

TEST(SynthMix, MixIntoGrowsAndMixWrappedWraps) {
    std::vector<float> dst{1.f, 1.f};
    const std::vector<float> src{1.f, 2.f, 3.f};
    // Adds half of src from index 1 on: 1 + 0.5, then 1 and 1.5 in two samples that dst has to
    // grow by. What is already there is added to, not replaced.
    synth::mixInto(dst, src, 1, 0.5f);
    EXPECT_EQ(dst, (std::vector<float>{1.f, 1.5f, 1.f, 1.5f}));

    std::vector<float> loop{0.f, 0.f, 0.f, 0.f};
    // The loop keeps its length. Doubled, src gives 2 at index 3, then goes on from the start with
    // 4 and 6.
    synth::mixWrapped(loop, src, 3, 2.f);
    EXPECT_EQ(loop, (std::vector<float>{4.f, 6.f, 0.f, 2.f}));
    // Offset 9 in a loop of 4 is index 1, so 1, 2 and 3 are added to indices 1, 2 and 3.
    synth::mixWrapped(loop, src, 9, 1.f);  // offsets past the end wrap
    EXPECT_EQ(loop, (std::vector<float>{4.f, 7.f, 2.f, 5.f}));
}

TEST(SynthLevels, PeakRmsNormalize) {
    std::vector<float> s{0.1f, -0.4f, 0.2f, 0.f};
    EXPECT_FLOAT_EQ(synth::peak(s), 0.4f);
    EXPECT_NEAR(synth::rms(s), std::sqrt((0.01 + 0.16 + 0.04) / 4.0), 1e-6);
    // The peak is 0.4, so the gain is 0.7 / 0.4 = 1.75, which turns 0.1 into 0.175. Signs are
    // kept.
    synth::normalize(s, 0.7f);
    EXPECT_EQ(s, (std::vector<float>{0.175f, -0.7f, 0.35f, 0.f}));

    std::vector<float> silent(10, 0.f);
    // Silence has a peak of 0 and no gain can raise it; it must stay as it is, not turn into NaN.
    synth::normalize(silent, 0.7f);
    EXPECT_EQ(silent, std::vector<float>(10, 0.f));
    EXPECT_EQ(synth::rms(std::vector<float>{}), 0.f);
}

TEST(SynthLevels, SoftClipIsBoundedMonotonicAndGentleWhenQuiet) {
    // Below the lowest possible output, so the first comparison in the loop holds.
    float previous = -2.f;
    for (float x = -10.f; x <= 10.f; x += 0.01f) {
        const float y = synth::softClip(x, 2.f);
        ASSERT_GE(y, -1.f);
        ASSERT_LE(y, 1.f);
        ASSERT_GE(y, previous);
        previous = y;
    }
    // Near zero the curve is almost a straight line: tanh(0.05) is about 0.04996.
    EXPECT_NEAR(synth::softClip(0.05f), 0.05f, 1e-4f);
    std::vector<float> loud{3.f, -3.f};
    synth::softClip(std::span<float>(loud));
    EXPECT_LT(synth::peak(loud), 1.f);  // tanh(3) is still short of 1
}

TEST(SynthLevels, FadesReachSilenceAtTheEdgesOnly) {
    std::vector<float> s(100, 1.f);
    // Sample i of the first ten gets the gain i / 10, so s[0] is 0 and s[5] is 0.5. The fade-out
    // mirrors this from the end, where s[94] is five samples before the last.
    synth::fadeIn(s, 10);
    synth::fadeOut(s, 10);
    EXPECT_EQ(s.front(), 0.f);
    EXPECT_EQ(s.back(), 0.f);
    EXPECT_NEAR(s[5], 0.5f, 1e-6f);
    EXPECT_NEAR(s[94], 0.5f, 1e-6f);
    for (std::size_t i = 10; i < 90; ++i) ASSERT_EQ(s[i], 1.f);
    for (std::size_t i = 1; i < 10; ++i) ASSERT_GT(s[i], s[i - 1]);

    std::vector<float> shortClip(3, 1.f);
    synth::fadeOut(shortClip, 10);  // a fade longer than the clip covers the clip
    EXPECT_EQ(shortClip.back(), 0.f);
}

TEST(SynthLoop, CrossfadeLoopRunsTheEndIntoTheStart) {
    const std::vector<float> original = whiteNoise(1000, 5);
    // Works on a copy, because the call changes the loop in place and shortens it, and the
    // original is needed for comparison.
    std::vector<float> loop = original;
    // Blends the last 200 samples into the first 200 and cuts them off, which leaves 800. The
    // start then fades from original[800] onwards to original[199], and everything from 200 on is
    // untouched.
    synth::crossfadeLoop(loop, 200);
    ASSERT_EQ(loop.size(), 800u);
    // After the loop's last sample (the original's 799th) comes what followed it in the original...
    EXPECT_EQ(loop.back(), original[799]);
    EXPECT_NEAR(loop.front(), original[800], 0.01f);
    // ...and by the end of the overlap the loop has faded over to its own start.
    EXPECT_NEAR(loop[199], original[199], 0.01f);
    for (std::size_t i = 200; i < 800; ++i) ASSERT_EQ(loop[i], original[i]);
}

TEST(SynthLoop, RotateToZeroCrossingStartsOnARisingZero) {
    // Three cycles of a sine starting at a peak: a rotation must start where it rises through zero.
    std::vector<float> loop(300, 0.f);
    // A cycle is 100 samples, so the first rising zero lies three quarters into it, near sample
    // 75. The added 0.01 keeps samples from falling right on a zero.
    for (std::size_t i = 0; i < loop.size(); ++i) loop[i] = std::cos(synth::kTwoPi * 3.0 * i / 300.0 + 0.01);
    const std::vector<float> before = loop;
    const std::size_t shift = synth::rotateToZeroCrossing(loop);
    EXPECT_GT(shift, 0u);
    EXPECT_GE(loop.front(), 0.f);
    EXPECT_LT(loop.back(), 0.f);
    // Neighbouring samples differ by at most about 2 * pi / 100 = 0.063, so the samples on either
    // side of a crossing are both within 0.07 of zero.
    EXPECT_LT(std::abs(loop.front()), 0.07f);
    EXPECT_LT(std::abs(loop.back()), 0.07f);
    std::vector<float> back = loop;
    // Rotating through reverse iterators shifts to the right, which undoes the left rotation
    // exactly and shows that no sample was lost or changed.
    std::rotate(back.rbegin(), back.rbegin() + static_cast<std::ptrdiff_t>(shift), back.rend());
    EXPECT_EQ(back, before);

    // The search limit is kept: only crossings among the first samples may be chosen.
    std::vector<float> limited = before;
    EXPECT_LE(synth::rotateToZeroCrossing(limited, 120), 120u);

    // A signal that stays above zero offers no place to start, so the shift is 0 and the samples
    // stay put.
    std::vector<float> noCrossing(50, 0.5f);
    EXPECT_EQ(synth::rotateToZeroCrossing(noCrossing), 0u);
    EXPECT_EQ(noCrossing, std::vector<float>(50, 0.5f));
}

// ------------------------------------------------------------------------------------------------- output

TEST(SynthOutput, Pcm16ScalesClampsAndRounds) {
    struct Case {
        float in;
        std::int16_t out;
    };
    // Samples are scaled by 32767 on both sides, so -1 gives -32767, and -32768 does not occur
    // even for input below -1. Half scale is 16383.5 and rounds away from zero to 16384. NaN
    // becomes 0, since converting it to an integer would be undefined.
    const Case cases[] = {{0.f, 0},
                          {1.f, 32767},
                          {-1.f, -32767},
                          {2.f, 32767},
                          {-3.f, -32767},
                          {0.5f, 16384},
                          {-0.5f, -16384},
                          {1.f / 32767.f, 1},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 32767}};
    std::vector<float> in;
    for (const Case& c : cases) in.push_back(c.in);
    const std::vector<std::int16_t> pcm = synth::toPcm16(in);
    ASSERT_EQ(pcm.size(), std::size(cases));
    for (std::size_t i = 0; i < pcm.size(); ++i) EXPECT_EQ(pcm[i], cases[i].out) << "input " << cases[i].in;
}

namespace {

// Puts four bytes together, lowest first. The top byte is widened to unsigned before its shift,
// because as a plain int a value of 128 or more would run into the sign bit. The caller must make
// sure that at + 3 is within the vector.
std::uint32_t readU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
// The shift and the or work in int, hence the cast back to 16 bits. Needs at + 1 to be within the
// vector.
std::uint16_t readU16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Copies exactly four characters, as a chunk tag has no terminating zero. The space in "fmt " is
// part of the tag.
std::string readTag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                       b.begin() + static_cast<std::ptrdiff_t>(at) + 4);
}

}  // namespace

TEST(SynthOutput, WavHeaderDescribesMono16BitPcm) {
    const std::vector<float> samples{0.f, 1.f, -1.f, 0.25f, -0.25f};
    const std::vector<std::uint8_t> wav = synth::encodeWav(samples, 22050);
    // Five samples make 44 + 10 = 54 bytes. An ASSERT, since the readers below do not check their
    // index.
    ASSERT_EQ(wav.size(), 44u + 2 * samples.size());
    EXPECT_EQ(readTag(wav, 0), "RIFF");
    // The size field leaves out itself and the tag in front of it, 8 bytes together, so it holds
    // 46 here.
    EXPECT_EQ(readU32(wav, 4), wav.size() - 8);
    EXPECT_EQ(readTag(wav, 8), "WAVE");
    EXPECT_EQ(readTag(wav, 12), "fmt ");
    EXPECT_EQ(readU32(wav, 16), 16u);
    EXPECT_EQ(readU16(wav, 20), 1u);  // PCM
    EXPECT_EQ(readU16(wav, 22), 1u);  // mono
    EXPECT_EQ(readU32(wav, 24), 22050u);
    // Rate times channels times bytes per sample, 22050 * 1 * 2. It equals the usual 44100 rate by
    // coincidence.
    EXPECT_EQ(readU32(wav, 28), 44100u);  // bytes per second
    EXPECT_EQ(readU16(wav, 32), 2u);
    EXPECT_EQ(readU16(wav, 34), 16u);
    EXPECT_EQ(readTag(wav, 36), "data");
    EXPECT_EQ(readU32(wav, 40), 2 * samples.size());
    const std::vector<std::int16_t> pcm = synth::toPcm16(samples);
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        // The cast to a signed type brings negative samples back, which readU16 returns as large
        // positive numbers.
        EXPECT_EQ(static_cast<std::int16_t>(readU16(wav, 44 + 2 * i)), pcm[i]) << i;  // little-endian
    }
}

TEST(SynthOutput, WriteWavWritesTheEncodedBytes) {
    const std::vector<float> samples = sineWave(440.0, 0.01);
    // The process id in the name keeps test processes running at the same time from writing to one
    // another's file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("synth_test_" + std::to_string(::getpid()) + ".wav");
    ASSERT_TRUE(synth::writeWav(path.string(), samples, kRate));
    std::ifstream file(path, std::ios::binary);
    // The extra brackets around the first argument are needed: without them the compiler would
    // take this line for a function declaration.
    const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(file)),
                                            std::istreambuf_iterator<char>());
    EXPECT_EQ(written, synth::encodeWav(samples, kRate));
    file.close();
    std::filesystem::remove(path);

    // The directory does not exist, so the file cannot be opened. The failure has to come back as
    // false.
    EXPECT_FALSE(synth::writeWav("/nonexistent-directory/x.wav", samples, kRate));
}
