#pragma once
// A small synthesiser toolkit: the pieces a sound recipe is built from.
//
// What it must do: let a recipe describe a short clip or a looping track in a few lines of code and render it
// to mono float samples in [-1, 1] at a given sample rate (44100 by default). It knows nothing of what the
// sounds are for; a game's recipes live with the game.
//
// The pieces:
//   - Oscillator: phase-accumulating sine, square, triangle and saw. Square and saw smooth their jumps with a
//     polynomial band-limited step (PolyBLEP), so high notes do not fold back as harsh aliases. The phase is
//     a double so that a 30 s track keeps its tuning.
//   - Noise: white and pink noise from a seeded SplitMix64 generator; the same seed gives the same samples on
//     every machine, so clips are reproducible and testable.
//   - Adsr (linear attack, decay, sustain, release), expDecay for struck sounds, Sweep for pitch glides.
//   - OnePole and Biquad filters (low-pass, high-pass, band-pass). Both can change their cutoff while running
//     without resetting their state, so a recipe can sweep a filter sample by sample.
//   - Echo: a feedback delay line with a damped feedback path. It is the only piece that allocates (its line,
//     once, when it is built); everything else is a plain value with no allocation.
//   - addTone: renders one enveloped note straight into a buffer, clipped at its end or wrapped round to its
//     start (for loops).
//   - Buffer helpers: mixing, gain, peak, RMS, normalisation, soft clipping, edge fades.
//   - Loops: a loop must not click where its end meets its start. Two ways are offered. Render it circularly
//     (notes and tails wrapped round with Edge::Wrap or mixWrapped, modulations with a whole number of cycles
//     per loop, filters and echoes run with processLooped so their state at the start is the state at the
//     end), or render a little too much and crossfadeLoop the surplus over the start. Either way
//     rotateToZeroCrossing can then move the seam to a quiet zero crossing.
//   - toPcm16, encodeWav and writeWav: 16-bit PCM and mono WAV files (for the audio backend, tests and
//   tools).
//
// Conventions: time is in seconds, frequency in hertz, phase in cycles (0..1). Sample counts are std::size_t.
// Functions that take a sample rate take an int; a rate below 1 is treated as 1 so that nothing divides by
// zero.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng::synth {

inline constexpr int kDefaultSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Number of samples covering `seconds` at `rate` (rounded; 0 for negative durations).
std::size_t samplesFor(double seconds, int rate);

// Frequency of a MIDI note number (69 is A4 = 440 Hz; fractional notes give bent pitches).
double midiToHz(double note);

// ---------------------------------------------------------------------------------------------- oscillators

enum class Waveform { Sine, Square, Triangle, Saw };

// The naive waveform at `phase` (in cycles, any real number). All four start at 0 and rise, like a sine:
// square is +1 for the first half cycle; saw rises from 0 to +1, jumps to -1 at half a cycle, rises to 0.
float waveformAt(Waveform wave, double phase);

class Oscillator {
  public:
    explicit Oscillator(Waveform wave = Waveform::Sine, int sampleRate = kDefaultSampleRate,
                        double startPhase = 0.0);

    // The sample at the current phase, then advances by one sample at `frequency` (which may change every
    // call: that is how glides and vibrato are made).
    float next(double frequency);

    double phase() const { return phase_; }
    void setPhase(double phase);
    Waveform wave() const { return wave_; }

  private:
    Waveform wave_;
    double step_;   // seconds per sample
    double phase_;  // always in [0, 1)
};

// ---------------------------------------------------------------------------------------------------- noise

class Noise {
  public:
    explicit Noise(std::uint64_t seed = 1);

    std::uint64_t nextBits();  // 64 random bits
    float uniform();           // [0, 1)
    float white();             // [-1, 1), flat spectrum
    float pink();              // about -3 dB per octave, within [-1, 1]

  private:
    std::uint64_t state_;
    // Pink noise is white noise through a bank of one-pole filters (Paul Kellet's refined method).
    float pink_[7] = {0, 0, 0, 0, 0, 0, 0};
};

// ----------------------------------------------------------------------------------------------- envelopes

// Linear ADSR. The note is held (gate on) for `gate` seconds: it rises 0 -> 1 over `attack`, falls to
// `sustain` over `decay`, stays there until the gate ends, then falls to 0 over `release` from whatever level
// it had reached, so a gate shorter than attack + decay releases cleanly from part-way.
struct Adsr {
    float attack = 0.01f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.2f;

    // Level `t` seconds after note-on for a note held `gate` seconds; 0 before note-on and after release.
    float at(float t, float gate) const;
    // Seconds from note-on until the release has ended.
    float length(float gate) const { return gate + (release > 0.f ? release : 0.f); }

  private:
    float held(float t) const;
};

// 2^(-t / halfLife): the fade of a struck or plucked sound. A halfLife <= 0 means no fade.
inline float expDecay(float t, float halfLife) {
    return halfLife > 0.f ? std::exp2(-t / halfLife) : 1.f;
}

// A glide from `from` to `to` over `duration` seconds, holding `to` afterwards. Exponential glides (equal
// musical steps in equal times) need both ends positive; otherwise the glide is linear.
struct Sweep {
    enum class Curve { Linear, Exponential };
    float from = 440.f;
    float to = 440.f;
    float duration = 0.1f;
    Curve curve = Curve::Exponential;

    float at(float t) const;
};

// ------------------------------------------------------------------------------------------------- filters

enum class FilterType { LowPass, HighPass, BandPass };

// First-order filter: 6 dB per octave, cheap, no resonance. There is no one-pole band-pass (use Biquad);
// set() treats FilterType::BandPass as a low-pass.
// The high-pass has a zero at DC and unity gain at Nyquist (not "input minus low-pass", which loses highs).
class OnePole {
  public:
    static OnePole lowPass(float cutoff, int sampleRate);
    static OnePole highPass(float cutoff, int sampleRate);

    // Changes the cutoff and keeps the state, so it may be called while sweeping.
    void set(FilterType type, float cutoff, int sampleRate);
    float process(float x);
    void reset() { y_ = x1_ = 0.f; }

  private:
    bool highPass_ = false;
    float pole_ = 0.f;  // exp(-2 pi cutoff / rate)
    float y_ = 0.f;     // previous output
    float x1_ = 0.f;    // previous input (high-pass only)
};

// Second-order filter (RBJ cookbook coefficients): 12 dB per octave, with a resonance `q` (0.707 is flat;
// higher rings at the cutoff). Band-pass has 0 dB gain at its centre. It keeps its past inputs and outputs
// (direct form I) rather than mixed internal state, so that new coefficients act on the signal's history
// without a jump: a sweeping filter stays smooth.
class Biquad {
  public:
    static Biquad lowPass(float cutoff, float q, int sampleRate);
    static Biquad highPass(float cutoff, float q, int sampleRate);
    static Biquad bandPass(float centre, float q, int sampleRate);

    // Changes the coefficients and keeps the state, so it may be called while sweeping.
    void set(FilterType type, float cutoff, float q, int sampleRate);
    float process(float x);
    void reset() { x1_ = x2_ = y1_ = y2_ = 0.f; }

  private:
    float b0_ = 1.f, b1_ = 0.f, b2_ = 0.f, a1_ = 0.f, a2_ = 0.f;
    float x1_ = 0.f, x2_ = 0.f, y1_ = 0.f, y2_ = 0.f;
};

// Feedback delay: every `delay` seconds a copy returns, `feedback` times quieter each time, its highs
// softened by a one-pole low-pass at `damping` hertz (0 keeps them). Output = input + wet * echoes.
class Echo {
  public:
    Echo(float delay, float feedback, float wet, int sampleRate, float damping = 0.f);
    float process(float x);

  private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
    float feedback_;
    float wet_;
    bool damped_;
    OnePole damp_;
};

// Runs a processor (anything with float process(float)) over a buffer in place.
template <class Processor>
void process(std::span<float> samples, Processor& processor) {
    for (float& x : samples) x = processor.process(x);
}

// The same for a loop: a first pass over the whole buffer only warms the processor up, so that when the
// second, real pass begins at the start its state is the one it had at the end: the seam joins up. The loop
// should be longer than the processor's memory (a filter's few milliseconds, an echo's decay).
template <class Processor>
void processLooped(std::span<float> samples, Processor& processor) {
    for (float x : samples) processor.process(x);
    process(samples, processor);
}

// ------------------------------------------------------------------------------------------------- tones

// One note: an oscillator shaped by an envelope, optionally gliding, wobbling and fading.
struct ToneDef {
    Waveform wave = Waveform::Sine;
    float frequency = 440.f;
    float gate = 0.2f;  // seconds held; the release follows
    Adsr envelope{};
    float gain = 1.f;
    float glideTo = 0.f;       // > 0: exponential glide to this frequency over the gate
    float vibratoRate = 0.f;   // hertz
    float vibratoDepth = 0.f;  // semitones either way
    float halfLife = 0.f;      // > 0: the note also fades by half every halfLife seconds (struck sounds)
};

// What happens to samples that fall past the end of the buffer.
enum class Edge { Clip, Wrap };

// Adds the tone to `out` from sample `start`. With Edge::Wrap the start and the tail wrap round (for loops).
// A tone reaching the Nyquist limit would fold back as noise, so it is left out.
void addTone(std::span<float> out, std::size_t start, const ToneDef& tone, int sampleRate,
             Edge edge = Edge::Clip);

// -------------------------------------------------------------------------------------------- buffer helpers

// Adds gain * src into dst from `offset`, growing dst as needed.
void mixInto(std::vector<float>& dst, std::span<const float> src, std::size_t offset, float gain = 1.f);
// Adds gain * src into dst from `offset`, wrapping round past its end (dst is a loop; it never grows).
void mixWrapped(std::span<float> dst, std::span<const float> src, std::size_t offset, float gain = 1.f);

void applyGain(std::span<float> samples, float gain);
float peak(std::span<const float> samples);
float rms(std::span<const float> samples);
// Scales so the largest magnitude becomes `targetPeak`; silence stays silence.
void normalize(std::span<float> samples, float targetPeak);

// Smooth saturation: tanh(drive * x). Always within [-1, 1] (in float, tanh reaches 1 from about 9); nearly
// linear for small drive * x.
inline float softClip(float x, float drive = 1.f) {
    return std::tanh(drive * x);
}
void softClip(std::span<float> samples, float drive = 1.f);

// Raised-cosine fades over the first / last `count` samples (fewer if the buffer is shorter).
void fadeIn(std::span<float> samples, std::size_t count);
void fadeOut(std::span<float> samples, std::size_t count);

// Folds the last `overlap` samples over the first ones with an equal-power crossfade and drops them, so the
// end runs on into the start. Meant for material that is not correlated with itself (noise); the result is
// `overlap` samples shorter.
void crossfadeLoop(std::vector<float>& samples, std::size_t overlap);

// Rotates a loop so that it starts on the quietest upward zero crossing among its first `searchLimit` samples
// (0 searches everywhere). Both ends are then near zero, and the loop's content is unchanged. Returns the
// number of samples rotated (0 if there is no crossing).
std::size_t rotateToZeroCrossing(std::span<float> samples, std::size_t searchLimit = 0);

// ------------------------------------------------------------------------------------------------- output

// 16-bit PCM: clamped to [-1, 1], scaled by 32767 and rounded (so -1 maps to -32767, and 0 to 0).
std::vector<std::int16_t> toPcm16(std::span<const float> samples);
// A complete mono 16-bit WAV file in memory (the audio backend can load it straight from memory).
std::vector<std::uint8_t> encodeWav(std::span<const float> samples, int sampleRate);
// Writes encodeWav's bytes to `path`; false if the file cannot be written.
bool writeWav(const std::string& path, std::span<const float> samples, int sampleRate);

}  // namespace eng::synth
