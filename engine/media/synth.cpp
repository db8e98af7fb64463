/*
 * Renders mono audio in floating point and turns the result into 16-bit WAV data. Oscillators,
 * noise and filters each hold their own running state and produce one sample per call, so the
 * calls must be made in sample order. Envelopes and sweeps hold no running state and are evaluated
 * from a time. addTone joins an oscillator and an envelope and adds the note to a caller's buffer.
 * The buffer helpers then mix, scale, fade or loop such buffers, and writeWav passes the finished
 * one through encodeWav and toPcm16.
 */
#include "engine/media/synth.hpp"

#include <algorithm>
#include <fstream>
#include <limits>

namespace eng::synth {

namespace {

double safeRate(int rate) {
    return rate < 1 ? 1.0 : static_cast<double>(rate);
}

// Subtracting the floor also brings negative phases round from the top: -0.25 becomes 0.75.
double wrapPhase(double phase) {
    return phase - std::floor(phase);
}

// Correction that turns a naive jump from -1 to +1 at phase 0 into a band-limited one. `t` is the phase
// (0..1) measured from the jump, `dt` the phase step per sample.
double polyBlep(double t, double dt) {
    // Just after the jump, u runs from 0 to 1 over one sample and the result is -(1 - u)^2. With
    // dt = 0.1 and t = 0.05, u is 0.5 and the correction -0.25, which lowers the naive +1 to 0.75.
    if (t < dt) {
        const double u = t / dt;
        return u + u - u * u - 1.0;
    }
    // Just before the jump, u runs from -1 to 0 and the result is (1 + u)^2. It lifts the naive -1
    // towards 0, where the branch above takes over, so the two sides meet in the middle of the
    // jump.
    if (t > 1.0 - dt) {
        const double u = (t - 1.0) / dt;
        return u * u + u + u + 1.0;
    }
    return 0.0;
}

}  // namespace

std::size_t samplesFor(double seconds, int rate) {
    // Written as a negated comparison so that a NaN duration also gives 0 instead of reaching
    // llround.
    if (!(seconds > 0.0)) return 0;
    return static_cast<std::size_t>(std::llround(seconds * safeRate(rate)));
}

double midiToHz(double note) {
    // Twelve semitones double the frequency, so note 81 gives 880 Hz.
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

// ---------------------------------------------------------------------------------------------- oscillators

namespace {

// sin(2 pi p) for p in [0, 1): folded onto a quarter wave, where a Taylor polynomial to x^11 is within 1e-7.
// Several times quicker than std::sin, which otherwise dominates the rendering of a long track.
float sineOfPhase(double p) {
    double q = p - 0.5;  // sin(2 pi p) = -sin(2 pi q), q in [-0.5, 0.5)
    // Beyond a quarter cycle, sin(pi - a) = sin(a) mirrors q back into [-0.25, 0.25], which keeps
    // x within pi/2, where the polynomial is accurate. For p = 0.9, q goes from 0.4 to 0.1 and the
    // result is -sin(0.2 pi), about -0.588.
    if (q > 0.25) {
        q = 0.5 - q;
    } else if (q < -0.25) {
        q = -0.5 - q;
    }
    const double x = kTwoPi * q;
    const double x2 = x * x;
    const double s =
        x * (1.0 + x2 * (-1.0 / 6.0 + x2 * (1.0 / 120.0 +
                                            x2 * (-1.0 / 5040.0 + x2 * (1.0 / 362880.0 - x2 / 39916800.0)))));
    return static_cast<float>(-s);
}

// The naive waveform for a phase already in [0, 1).
float waveformOfPhase(Waveform wave, double p) {
    switch (wave) {
        case Waveform::Sine:
            return sineOfPhase(p);
        case Waveform::Square:
            return p < 0.5 ? 1.f : -1.f;
        case Waveform::Triangle:
            // The three pieces join up: 0 to 1 over the first quarter, 1 down to -1 over the
            // middle half, then -1 back to 0. With no jump in it, the triangle gets no correction
            // in Oscillator::next.
            if (p < 0.25) return static_cast<float>(4.0 * p);
            if (p < 0.75) return static_cast<float>(2.0 - 4.0 * p);
            return static_cast<float>(4.0 * p - 4.0);
        case Waveform::Saw:
            return static_cast<float>(p < 0.5 ? 2.0 * p : 2.0 * p - 2.0);
    }
    return 0.f;
}

}  // namespace

float waveformAt(Waveform wave, double phase) {
    return waveformOfPhase(wave, wrapPhase(phase));
}

Oscillator::Oscillator(Waveform wave, int sampleRate, double startPhase)
    : wave_(wave), step_(1.0 / safeRate(sampleRate)), phase_(wrapPhase(startPhase)) {}

void Oscillator::setPhase(double phase) {
    phase_ = wrapPhase(phase);
}

float Oscillator::next(double frequency) {
    // Cycles per sample: 441 Hz at a rate of 44100 advances the phase by 0.01. A negative
    // frequency runs the phase backwards, which is why dt takes the magnitude.
    const double advance = frequency * step_;
    // Above half a cycle per sample there is nothing left to smooth; the clamp keeps polyBlep's ranges apart.
    const double dt = std::min(std::abs(advance), 0.5);
    double value = waveformOfPhase(wave_, phase_);
    if (dt > 0.0) {
        if (wave_ == Waveform::Saw) {
            // The saw falls at half a cycle, so the phase is shifted by 0.5 to measure from that
            // jump. polyBlep describes a rising jump, hence the minus sign.
            value -= polyBlep(phase_ < 0.5 ? phase_ + 0.5 : phase_ - 0.5, dt);
        } else if (wave_ == Waveform::Square) {
            // A square has two jumps per cycle: it rises at phase 0, where the correction is
            // added, and falls at 0.5, where it is subtracted.
            value += polyBlep(phase_, dt);
            value -= polyBlep(phase_ < 0.5 ? phase_ + 0.5 : phase_ - 0.5, dt);
        }
    }
    phase_ += advance;
    // The floor is only taken when the phase has left its range. It copes with steps of more than
    // one cycle and with backward steps, which subtracting 1 would not.
    if (phase_ >= 1.0 || phase_ < 0.0) phase_ -= std::floor(phase_);
    return static_cast<float>(value);
}

// ---------------------------------------------------------------------------------------------------- noise

Noise::Noise(std::uint64_t seed) : state_(seed) {}

std::uint64_t Noise::nextBits() {
    // SplitMix64: any seed, including 0, gives a full-quality sequence.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    // The mixing works on the copy z and does not feed back into state_, which only moves on by a
    // fixed increment per call.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Noise::uniform() {
    // The top 24 bits fill a float's mantissa exactly, so the result is never rounded up to 1.
    return static_cast<float>(nextBits() >> 40) * (1.f / 16777216.f);
}

float Noise::white() {
    return 2.f * uniform() - 1.f;
}

float Noise::pink() {
    const float w = white();
    float* b = pink_;
    // Each stage is a leaky sum of the same white sample. Factors near 1 forget slowly and carry
    // the low frequencies, smaller ones the higher bands; together they approximate the pink
    // slope. One call uses up one draw of the generator.
    b[0] = 0.99886f * b[0] + w * 0.0555179f;
    b[1] = 0.99332f * b[1] + w * 0.0750759f;
    b[2] = 0.96900f * b[2] + w * 0.1538520f;
    b[3] = 0.86650f * b[3] + w * 0.3104856f;
    b[4] = 0.55000f * b[4] + w * 0.5329522f;
    b[5] = -0.7616f * b[5] - w * 0.0168980f;
    const float sum = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362f;
    // Stored after the sum is taken, so this term adds the white sample of the previous call.
    // Moving it above the sum would remove that one-sample delay and change the spectrum.
    b[6] = w * 0.115926f;
    // For uniform white input the bank's output has an RMS of about 1.8 and peaks near 8.5; scaled by 0.11
    // it stays within [-1, 1] all but never, and the clamp keeps that promise.
    return std::clamp(sum * 0.11f, -1.f, 1.f);
}

// ----------------------------------------------------------------------------------------------- envelopes

float Adsr::held(float t) const {
    if (t < 0.f) return 0.f;
    // With an attack of 0 this test fails for every t that gets here, so the division is not
    // reached and the level starts at 1. The decay test below works the same way.
    if (t < attack) return t / attack;
    t -= std::max(attack, 0.f);
    // With the default values, t = 0.06 is 0.05 s into the decay, so the level is 1 - 0.3 * 0.5 =
    // 0.85.
    if (t < decay) return 1.f - (1.f - sustain) * (t / decay);
    return sustain;
}

float Adsr::at(float t, float gate) const {
    if (t < 0.f) return 0.f;
    if (t < gate) return held(t);
    const float sinceRelease = t - gate;
    if (release <= 0.f || sinceRelease >= release) return 0.f;
    // The release starts from the level at the end of the gate, not from sustain. With attack
    // 0.01, gate 0.005 and release 0.2, it starts at 0.5 and is at 0.25 after 0.1 s.
    return held(gate) * (1.f - sinceRelease / release);
}

float Sweep::at(float t) const {
    // Returning here for a duration of 0 or less also protects the division below.
    if (duration <= 0.f || t >= duration) return to;
    const float u = std::max(t, 0.f) / duration;
    // Halfway from 200 to 800 this gives 400, one octave from each end; the linear form gives 500.
    if (curve == Curve::Exponential && from > 0.f && to > 0.f) return from * std::pow(to / from, u);
    return from + (to - from) * u;
}

// ------------------------------------------------------------------------------------------------- filters

OnePole OnePole::lowPass(float cutoff, int sampleRate) {
    OnePole f;
    f.set(FilterType::LowPass, cutoff, sampleRate);
    return f;
}

OnePole OnePole::highPass(float cutoff, int sampleRate) {
    OnePole f;
    f.set(FilterType::HighPass, cutoff, sampleRate);
    return f;
}

void OnePole::set(FilterType type, float cutoff, int sampleRate) {
    const double rate = safeRate(sampleRate);
    // The upper bound keeps the cutoff just under half the sample rate. A cutoff of 0 is allowed
    // and makes the pole exactly 1, so a low-pass ignores its input and holds its last output.
    const double fc = std::clamp(static_cast<double>(cutoff), 0.0, 0.49 * rate);
    highPass_ = type == FilterType::HighPass;
    pole_ = static_cast<float>(std::exp(-kTwoPi * fc / rate));
}

float OnePole::process(float x) {
    if (highPass_) {
        // Uses the previous input and output, so x1_ may only be updated afterwards. A constant
        // input makes the difference 0, and the output then decays by pole_ per sample.
        y_ = 0.5f * (1.f + pole_) * (x - x1_) + pole_ * y_;
        x1_ = x;
    } else {
        y_ = (1.f - pole_) * x + pole_ * y_;
    }
    return y_;
}

Biquad Biquad::lowPass(float cutoff, float q, int sampleRate) {
    Biquad f;
    f.set(FilterType::LowPass, cutoff, q, sampleRate);
    return f;
}

Biquad Biquad::highPass(float cutoff, float q, int sampleRate) {
    Biquad f;
    f.set(FilterType::HighPass, cutoff, q, sampleRate);
    return f;
}

Biquad Biquad::bandPass(float centre, float q, int sampleRate) {
    Biquad f;
    f.set(FilterType::BandPass, centre, q, sampleRate);
    return f;
}

void Biquad::set(FilterType type, float cutoff, float q, int sampleRate) {
    const double rate = safeRate(sampleRate);
    const double fc = std::clamp(static_cast<double>(cutoff), 1.0, 0.49 * rate);
    const double w0 = kTwoPi * fc / rate;
    const double cosw = std::cos(w0);
    // The floor on q keeps this division away from zero. A larger q makes alpha smaller, which
    // narrows the resonance.
    const double alpha = std::sin(w0) / (2.0 * std::max(static_cast<double>(q), 0.05));
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    switch (type) {
        case FilterType::LowPass:
            // The three b terms sum to 2 * (1 - cosw), the same as the a terms, so a constant
            // signal passes with gain 1. In the two cases below they sum to 0, which blocks it.
            b0 = b2 = (1.0 - cosw) / 2.0;
            b1 = 1.0 - cosw;
            break;
        case FilterType::HighPass:
            b0 = b2 = (1.0 + cosw) / 2.0;
            b1 = -(1.0 + cosw);
            break;
        case FilterType::BandPass:
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
    }
    // Dividing everything by a0 lets process() work without that coefficient.
    const double a0 = 1.0 + alpha;
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(-2.0 * cosw / a0);
    a2_ = static_cast<float>((1.0 - alpha) / a0);
}

float Biquad::process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The history shifts only after y is computed, and the older slot is filled first; the other
    // order would copy the new sample into both.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// The line holds one sample per step of delay and at least one, so that process() always has a
// slot to read even when the delay rounds to 0.
Echo::Echo(float delay, float feedback, float wet, int sampleRate, float damping)
    : line_(std::max<std::size_t>(samplesFor(delay, sampleRate), 1), 0.f),
      feedback_(feedback),
      wet_(wet),
      damped_(damping > 0.f),
      damp_(OnePole::lowPass(damping, sampleRate)) {}

float Echo::process(float x) {
    // line_ is a ring: the slot at pos_ holds the oldest sample and is about to be overwritten, so
    // it must be read first.
    float delayed = line_[pos_];
    // A damping of 0 builds a low-pass with a pole of 1, which would output only zeros, so the
    // filter is skipped in that case.
    if (damped_) delayed = damp_.process(delayed);
    line_[pos_] = x + feedback_ * delayed;
    pos_ = pos_ + 1 == line_.size() ? 0 : pos_ + 1;
    return x + wet_ * delayed;
}

// ------------------------------------------------------------------------------------------------- tones

void addTone(std::span<float> out, std::size_t start, const ToneDef& tone, int sampleRate, Edge edge) {
    if (out.empty()) return;
    const double rate = safeRate(sampleRate);
    // The highest pitch the vibrato can reach, as a ratio: a depth of 12 semitones gives 2.
    // Together with the higher end of the glide it decides whether the whole tone is skipped.
    const float vibratoRatio = std::exp2(std::abs(tone.vibratoDepth) / 12.f);
    const float top = std::max(tone.frequency, tone.glideTo) * vibratoRatio;
    if (top >= 0.5 * rate) return;

    // The glide and the fade are exponential, so each is one multiplication per sample (no pow or exp2 in
    // the loop); the glide lands exactly on its target when the gate ends.
    const std::size_t glideLength = samplesFor(tone.gate, sampleRate);
    const bool glides = tone.glideTo > 0.f && tone.glideTo != tone.frequency && glideLength > 0;
    // The per-sample ratio is the glideLength-th root of the whole ratio. From 200 to 800 over 4
    // samples it is about 1.414: 200, 283, 400, 566, then 800.
    const double glideStep = glides ? std::pow(static_cast<double>(tone.glideTo) / tone.frequency,
                                               1.0 / static_cast<double>(glideLength))
                                    : 1.0;
    const float fadeStep =
        tone.halfLife > 0.f ? static_cast<float>(std::exp2(-1.0 / (tone.halfLife * rate))) : 1.f;
    const bool wobbles = tone.vibratoRate > 0.f && tone.vibratoDepth != 0.f;

    Oscillator osc(tone.wave, sampleRate);
    double frequency = tone.frequency;
    float fade = 1.f;
    const std::size_t length = samplesFor(tone.envelope.length(tone.gate), sampleRate);
    // With Wrap, a start beyond the end is reduced to a place in the loop. With Clip it is kept,
    // and the loop below stops at its first sample.
    std::size_t index = edge == Edge::Wrap ? start % out.size() : start;
    for (std::size_t i = 0; i < length; ++i, ++index) {
        if (index >= out.size()) {
            if (edge == Edge::Clip) break;
            // The index moves by one, so going back to 0 is enough. A tone longer than the buffer
            // laps it and adds to its own earlier samples.
            index = 0;
        }
        // Time is derived from the sample index rather than summed up, so rounding errors do not
        // build up over a long note.
        const float t = static_cast<float>(static_cast<double>(i) / rate);
        double pitch = frequency;
        if (wobbles) pitch *= std::exp2(std::sin(kTwoPi * tone.vibratoRate * t) * tone.vibratoDepth / 12.0);
        out[index] += osc.next(pitch) * tone.envelope.at(t, tone.gate) * fade * tone.gain;
        fade *= fadeStep;
        // On the last gate sample the target is assigned outright, which discards the rounding
        // error of the repeated multiplications; the release then sounds at that pitch.
        if (glides) frequency = i + 1 < glideLength ? frequency * glideStep : tone.glideTo;
    }
}

// -------------------------------------------------------------------------------------------- buffer helpers

void mixInto(std::vector<float>& dst, std::span<const float> src, std::size_t offset, float gain) {
    if (src.empty()) return;
    // Growing can move dst's storage, so src must not be a view into dst. Any gap between the old
    // end and the offset is filled with silence.
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += gain * src[i];
}

void mixWrapped(std::span<float> dst, std::span<const float> src, std::size_t offset, float gain) {
    // Guards the modulo below, which would divide by zero. With 4 samples in dst and an offset of
    // 6, three source samples land on 2, 3 and 0.
    if (dst.empty()) return;
    std::size_t index = offset % dst.size();
    for (float x : src) {
        dst[index] += gain * x;
        index = index + 1 == dst.size() ? 0 : index + 1;
    }
}

void applyGain(std::span<float> samples, float gain) {
    for (float& x : samples) x *= gain;
}

float peak(std::span<const float> samples) {
    float p = 0.f;
    // With p as the first argument, a NaN sample compares false and is passed over. An empty span
    // gives 0.
    for (float x : samples) p = std::max(p, std::abs(x));
    return p;
}

float rms(std::span<const float> samples) {
    if (samples.empty()) return 0.f;
    // Summed in double so that small squares still count once the total of a long buffer has grown
    // large.
    double sum = 0.0;
    for (float x : samples) sum += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

void normalize(std::span<float> samples, float targetPeak) {
    const float p = peak(samples);
    // Silence has a peak of 0 and would divide by zero, so it is left as it is. A peak of 0.5 with
    // a target of 0.9 gives a gain of 1.8.
    if (p > 0.f) applyGain(samples, targetPeak / p);
}

void softClip(std::span<float> samples, float drive) {
    for (float& x : samples) x = softClip(x, drive);
}

namespace {

// Raised cosine from 0 (i = 0) towards 1 (i = count).
float riseAt(std::size_t i, std::size_t count) {
    return static_cast<float>(0.5 -
                              0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(count)));
}

}  // namespace

void fadeIn(std::span<float> samples, std::size_t count) {
    // After this limit a count of 0 skips the loop, so riseAt does not divide by zero. The first
    // sample gets a gain of 0, and the gain is 0.5 halfway through the fade.
    count = std::min(count, samples.size());
    for (std::size_t i = 0; i < count; ++i) samples[i] *= riseAt(i, count);
}

void fadeOut(std::span<float> samples, std::size_t count) {
    count = std::min(count, samples.size());
    // The very last sample gets a gain of exactly 0, so a clip always ends in silence.
    for (std::size_t i = 0; i < count; ++i) samples[samples.size() - 1 - i] *= riseAt(i, count);
}

void crossfadeLoop(std::vector<float>& samples, std::size_t overlap) {
    // Limited to half the buffer so that the head and the tail being blended do not share samples.
    // Buffers of 0 or 1 samples end up with no overlap and are left alone.
    overlap = std::min(overlap, samples.size() / 2);
    if (overlap == 0) return;
    const std::size_t length = samples.size() - overlap;
    for (std::size_t i = 0; i < overlap; ++i) {
        // Sine and cosine weights have squares that sum to 1, which keeps the power level for
        // unrelated material. At i = 0 the cosine is near 1, so the new first sample is almost
        // samples[length], the natural successor of the new last sample.
        const double angle = 0.5 * kPi * (static_cast<double>(i) + 0.5) / static_cast<double>(overlap);
        samples[i] = static_cast<float>(samples[i] * std::sin(angle) + samples[length + i] * std::cos(angle));
    }
    samples.resize(length);
}

std::size_t rotateToZeroCrossing(std::span<float> samples, std::size_t searchLimit) {
    const std::size_t n = samples.size();
    if (n < 2) return 0;
    const std::size_t limit = searchLimit == 0 ? n : std::min(searchLimit, n);
    // The value n is not a valid index, so it marks that no crossing has been found.
    std::size_t best = n;
    float bestSize = std::numeric_limits<float>::infinity();
    for (std::size_t k = 0; k < limit; ++k) {
        // Sample 0 is compared with the last sample, because the buffer is a loop and its present
        // seam is a candidate too.
        const float before = samples[k == 0 ? n - 1 : k - 1];
        const float after = samples[k];
        if (before < 0.f && after >= 0.f) {
            const float size = after - before;
            // The strict comparison keeps the earliest of equally small steps.
            if (size < bestSize) {
                bestSize = size;
                best = k;
            }
        }
    }
    if (best == n) return 0;
    // Rotates left: the sample at best comes first and the negative one before it becomes the
    // last. If best is 0, nothing moves and the result is the same as for no crossing.
    std::rotate(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(best), samples.end());
    return best;
}

// ------------------------------------------------------------------------------------------------- output

std::vector<std::int16_t> toPcm16(std::span<const float> samples) {
    std::vector<std::int16_t> pcm(samples.size(), 0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // NaN would pass through the clamp; it is written as silence.
        const float x = std::isnan(samples[i]) ? 0.f : std::clamp(samples[i], -1.f, 1.f);
        // lround rounds halves away from zero: 0.5 scales to 16383.5 and is stored as 16384.
        pcm[i] = static_cast<std::int16_t>(std::lround(x * 32767.f));
    }
    return pcm;
}

std::vector<std::uint8_t> encodeWav(std::span<const float> samples, int sampleRate) {
    const std::vector<std::int16_t> pcm = toPcm16(samples);
    const std::uint32_t rate = static_cast<std::uint32_t>(safeRate(sampleRate));
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    const auto text = [&out](const char* tag) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
    };
    // Writes the low byte first, as WAV requires, whatever the byte order of the machine: 0x1234
    // becomes 0x34, 0x12.
    const auto u16 = [&out](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    const auto u32 = [&u16](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    text("RIFF");
    // The RIFF size leaves out its own tag and this field, 8 of the 44 header bytes. For 100
    // samples dataBytes is 200, this value 236 and the whole file 244 bytes.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);        // size of the format chunk
    u16(1);         // PCM
    u16(1);         // mono
    u32(rate);      // frames per second
    u32(rate * 2);  // bytes per second
    u16(2);         // bytes per frame
    u16(16);        // bits per sample
    text("data");
    u32(dataBytes);
    // The cast keeps the two's complement bit pattern, so -1 is written as 0xFFFF.
    for (std::int16_t s : pcm) u16(static_cast<std::uint16_t>(s));
    return out;
}

bool writeWav(const std::string& path, std::span<const float> samples, int sampleRate) {
    const std::vector<std::uint8_t> bytes = encodeWav(samples, sampleRate);
    // Binary mode stops platforms that translate line ends from altering sample bytes equal to a
    // newline; trunc replaces an existing file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace eng::synth
