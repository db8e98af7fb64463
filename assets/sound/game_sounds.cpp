#include "assets/sound/game_sounds.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

// Each recipe renders its clip into a buffer of the clip's exact length. One-shots end with short fades, so
// that neither end clicks, and are then brought to the common effect level. Loops never fade: everything in
// them repeats a whole number of times per loop (see loopFrequency), note tails wrap round to the start, and
// their filters run with processLooped; finally the seam is moved to a zero crossing.

namespace dm {

namespace {

using namespace eng::synth;

constexpr float kMusicPeak = 0.35f;

std::vector<float> silence(double seconds, int rate) {
    return std::vector<float>(samplesFor(seconds, rate), 0.f);
}

double timeOf(std::size_t index, int rate) {
    return static_cast<double>(index) / static_cast<double>(rate);
}

// The nearest frequency that fits a whole number of cycles (at least one) into a loop of `length` samples,
// so that anything at that frequency is back where it began when the loop restarts.
double loopFrequency(double hertz, std::size_t length, int rate) {
    const double seconds = timeOf(length, rate);
    const double cycles = std::max(1.0, std::round(hertz * seconds));
    return cycles / seconds;
}

// A slow wobble for loops: `cycles` whole cycles over the loop, at loop position u (0..1).
float loopWave(double u, double cycles, double phase = 0.0) {
    return static_cast<float>(std::sin(kTwoPi * (cycles * u + phase)));
}

// Effects are brought to one loudness, not one peak: a short bright beep and a long soft hiss at the
// same peak sound nothing alike. Loudness here is the mean power of the 50 ms stretches that sound (those
// within 20 dB of the loudest), in dB of full scale; kEffectLoudness is a few dB above the music's.
// A clip whose peak would pass kEffectPeakLimit at that loudness is held at the limit instead.
constexpr double kEffectLoudness = -19.0;
constexpr float kEffectPeakLimit = 0.95f;
// Towards 8 kHz and above the ear of a child finds a sound harsh: every effect is softened from here.
constexpr float kSoftenAbove = 5500.f;

double gatedLoudness(std::span<const float> samples, int rate) {
    // The ear's weighting first: little below 100 Hz, 4 dB more above about 1.5 kHz.
    std::vector<float> heard(samples.begin(), samples.end());
    Biquad lowCut = Biquad::highPass(100.f, 0.5f, rate);
    process(heard, lowCut);
    std::vector<float> presence = heard;
    Biquad highs = Biquad::highPass(1500.f, 0.707f, rate);
    process(presence, highs);
    const float shelf = std::pow(10.f, 4.f / 20.f) - 1.f;
    for (std::size_t i = 0; i < heard.size(); ++i) heard[i] += shelf * presence[i];

    const std::size_t window = std::max<std::size_t>(1, samplesFor(0.1, rate));
    std::vector<double> powers;
    for (std::size_t start = 0; start < heard.size(); start += std::max<std::size_t>(1, window / 4)) {
        const std::size_t end = std::min(heard.size(), start + window);
        double sum = 0.0;
        for (std::size_t i = start; i < end; ++i) sum += static_cast<double>(heard[i]) * heard[i];
        powers.push_back(sum / static_cast<double>(end - start));
        if (end == heard.size()) break;
    }
    const double loudest = powers.empty() ? 0.0 : *std::max_element(powers.begin(), powers.end());
    if (loudest <= 0.0) return -120.0;
    double sum = 0.0;
    std::size_t kept = 0;
    for (double p : powers)
        if (p >= loudest * 0.01) sum += p, ++kept;
    return 10.0 * std::log10(sum / static_cast<double>(kept));
}

void toEffectLoudness(std::span<float> samples, int rate) {
    const double loudness = gatedLoudness(samples, rate);
    if (loudness <= -120.0) return;
    float gain = static_cast<float>(std::pow(10.0, (kEffectLoudness - loudness) / 20.0));
    const float top = peak(samples) * gain;
    if (top > kEffectPeakLimit) gain *= kEffectPeakLimit / top;
    applyGain(samples, gain);
}

Biquad softener(int rate) {
    return Biquad::lowPass(std::min(kSoftenAbove, 0.45f * static_cast<float>(rate)), 0.707f, rate);
}

// Two softeners in a row: 24 dB per octave above kSoftenAbove.
void soften(std::span<float> samples, int rate, bool looped) {
    for (int pass = 0; pass < 2; ++pass) {
        Biquad filter = softener(rate);
        if (looped)
            processLooped(samples, filter);
        else
            process(samples, filter);
    }
}

std::vector<float> finishEffect(std::vector<float> samples, int rate, double fadeSeconds) {
    soften(samples, rate, false);
    fadeIn(samples, samplesFor(0.001, rate));
    fadeOut(samples, samplesFor(fadeSeconds, rate));
    toEffectLoudness(samples, rate);
    return samples;
}

std::vector<float> finishLoop(std::vector<float> samples, float level, std::size_t searchLimit = 0) {
    rotateToZeroCrossing(samples, searchLimit);
    normalize(samples, level);
    return samples;
}

// A looping effect: softened round the loop (the seam joins up), its seam on a zero crossing, then at
// the effects' loudness.
std::vector<float> finishEffectLoop(std::vector<float> samples, int rate) {
    soften(samples, rate, true);
    rotateToZeroCrossing(samples);
    toEffectLoudness(samples, rate);
    return samples;
}

// A struck note: a quick attack, then it halves every `halfLife` seconds; after seven half-lives (under 1%)
// a short release ends it.
ToneDef struck(Waveform wave, float frequency, float gain, float halfLife, float glideTo = 0.f) {
    ToneDef tone;
    tone.wave = wave;
    tone.frequency = frequency;
    tone.glideTo = glideTo;
    tone.gain = gain;
    tone.halfLife = halfLife;
    tone.gate = 7.f * halfLife;
    tone.envelope = Adsr{0.002f, 0.f, 1.f, halfLife};
    return tone;
}

// Partials of a struck instrument: frequency ratio to the fundamental, loudness, and half-life as a
// fraction of the fundamental's (higher partials die sooner, which is what makes a bell sound struck).
struct Partial {
    float ratio;
    float gain;
    float life;
};

constexpr std::array<Partial, 2> kWoodBlock{{{1.f, 1.f, 1.f}, {2.62f, 0.4f, 0.6f}}};
constexpr std::array<Partial, 3> kGlockenspiel{{{1.f, 1.f, 1.f}, {2.76f, 0.3f, 0.35f}, {5.4f, 0.12f, 0.18f}}};
constexpr std::array<Partial, 3> kMarimba{{{1.f, 1.f, 1.f}, {3.93f, 0.22f, 0.25f}, {9.2f, 0.05f, 0.1f}}};
constexpr std::array<Partial, 4> kCounterBell{
    {{1.f, 1.f, 1.f}, {2.32f, 0.35f, 0.55f}, {4.25f, 0.18f, 0.3f}, {5.83f, 0.08f, 0.2f}}};
constexpr std::array<Partial, 2> kBladeRing{{{1.f, 1.f, 1.f}, {1.47f, 0.6f, 0.8f}}};

void addStruck(std::span<float> out, std::size_t start, float fundamental, float gain, float halfLife,
               std::span<const Partial> partials, int rate, Edge edge = Edge::Clip) {
    for (const Partial& p : partials) {
        addTone(out, start, struck(Waveform::Sine, fundamental * p.ratio, gain * p.gain, halfLife * p.life),
                rate, edge);
    }
}

// A tap or rattle: white noise through a band-pass at `centre`, halving every `halfLife` seconds.
void addNoiseBurst(std::span<float> out, std::size_t start, Noise& noise, float centre, float q, float gain,
                   float halfLife, int rate, Edge edge = Edge::Clip) {
    if (out.empty()) return;
    Biquad band = Biquad::bandPass(centre, q, rate);
    const std::size_t length = samplesFor(8.0 * halfLife, rate);
    for (std::size_t i = 0; i < length; ++i) {
        std::size_t index = start + i;
        if (index >= out.size()) {
            if (edge == Edge::Clip) break;
            index %= out.size();
        }
        const float level = gain * expDecay(static_cast<float>(timeOf(i, rate)), halfLife);
        out[index] += band.process(noise.white()) * level;
    }
}

// ------------------------------------------------------------------------------------------------ effects

// Soft UI click: a tiny wood block, its top rounded off.
std::vector<float> click(int rate) {
    std::vector<float> s = silence(0.055, rate);
    Noise noise(0xC11C);
    addStruck(s, 0, 850.f, 1.f, 0.006f, kWoodBlock, rate);
    addNoiseBurst(s, 0, noise, 2500.f, 0.8f, 0.5f, 0.0015f, rate);
    Biquad soften = Biquad::lowPass(3500.f, 0.707f, rate);
    process(std::span<float>(s), soften);
    return finishEffect(std::move(s), rate, 0.01);
}

// Item appears: a bubble-like upward blip.
std::vector<float> pop(int rate) {
    std::vector<float> s = silence(0.16, rate);
    ToneDef blip;
    blip.frequency = 280.f;
    blip.glideTo = 1000.f;
    blip.gate = 0.06f;
    blip.envelope = Adsr{0.003f, 0.05f, 0.6f, 0.09f};
    blip.halfLife = 0.05f;
    addTone(s, 0, blip, rate);
    ToneDef overtone = blip;
    overtone.frequency *= 2.f;
    overtone.glideTo *= 2.f;
    overtone.gain = 0.15f;
    addTone(s, 0, overtone, rate);
    return finishEffect(std::move(s), rate, 0.02);
}

// Item caught in the cart: a quick rising run on a glockenspiel, with a little echo.
std::vector<float> sparkle(int rate) {
    std::vector<float> s = silence(1.1, rate);
    constexpr std::array<int, 5> notes{84, 88, 91, 96, 100};  // C6 E6 G6 C7 E7
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const float gain = 0.7f + 0.075f * static_cast<float>(i);
        addStruck(s, samplesFor(0.065 * static_cast<double>(i), rate), static_cast<float>(midiToHz(notes[i])),
                  gain, 0.16f, kGlockenspiel, rate);
    }
    Echo echo(0.11f, 0.35f, 0.3f, rate, 6000.f);
    process(std::span<float>(s), echo);
    return finishEffect(std::move(s), rate, 0.08);
}

// Water spray, looping: bright hiss with a gentle flutter.
std::vector<float> spray(int rate) {
    std::vector<float> s = silence(1.5, rate);
    Noise noise(0x5B7A1);
    for (float& x : s) x = noise.white();
    Biquad low = Biquad::highPass(1800.f, 0.7f, rate);
    Biquad high = Biquad::lowPass(9000.f, 0.7f, rate);
    processLooped(std::span<float>(s), low);
    processLooped(std::span<float>(s), high);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(s.size());
        s[i] *= 0.82f + 0.12f * loopWave(u, 3) + 0.06f * loopWave(u, 17, 0.2);
    }
    return finishEffectLoop(std::move(s), rate);
}

// Iron, looping: steam hiss in two puffs, with the crackle of damp cloth.
std::vector<float> iron(int rate) {
    std::vector<float> s = silence(2.0, rate);
    Noise noise(0x1205);
    for (float& x : s) {
        x = 0.6f * noise.pink() + 0.4f * noise.white();
        if (noise.uniform() < 0.0015f) x += 2.5f * noise.white();
    }
    Biquad band = Biquad::bandPass(3200.f, 0.5f, rate);
    Biquad rumbleCut = Biquad::highPass(700.f, 0.7f, rate);
    Biquad hissCut = Biquad::lowPass(8000.f, 0.7f, rate);
    processLooped(std::span<float>(s), band);
    processLooped(std::span<float>(s), rumbleCut);
    processLooped(std::span<float>(s), hissCut);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(s.size());
        const float puff = 0.5f - 0.5f * loopWave(u, 2, 0.25);
        s[i] *= 0.35f + 0.65f * puff * std::sqrt(puff) + 0.05f * loopWave(u, 29);
    }
    return finishEffectLoop(std::move(s), rate);
}

// Sewing machine, looping: a motor hum and 13 stitches per 1.2 s (about 10.8 a second), each a needle
// clack, a thunk and the tick of the take-up lever.
std::vector<float> sewing(int rate) {
    constexpr int kStitches = 13;
    std::vector<float> s = silence(1.2, rate);
    Noise noise(0x5E3);

    Oscillator motor(Waveform::Saw, rate);
    const double hum = loopFrequency(110.0, s.size(), rate);
    for (float& x : s) x = 0.22f * motor.next(hum);
    Biquad muffle = Biquad::lowPass(500.f, 0.7f, rate);
    processLooped(std::span<float>(s), muffle);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(s.size());
        s[i] *= 0.8f + 0.2f * loopWave(u, kStitches, 0.25);
    }

    std::vector<float> stitch = silence(0.06, rate);
    addNoiseBurst(stitch, 0, noise, 3000.f, 1.5f, 0.8f, 0.004f, rate);
    addTone(stitch, 0, struck(Waveform::Sine, 190.f, 0.7f, 0.012f, 140.f), rate);
    addNoiseBurst(stitch, samplesFor(0.035, rate), noise, 5200.f, 2.f, 0.25f, 0.003f, rate);
    for (int k = 0; k < kStitches; ++k) {
        const std::size_t at = s.size() * static_cast<std::size_t>(k) / kStitches;
        mixWrapped(s, stitch, at, 0.85f + 0.15f * noise.uniform());
    }
    return finishEffectLoop(std::move(s), rate);
}

// Cash register: the drawer's clunk and rattle ("ka"), then two bright bells ("ching").
std::vector<float> cashRegister(int rate) {
    std::vector<float> s = silence(1.3, rate);
    Noise noise(0xCA5);
    addNoiseBurst(s, 0, noise, 1200.f, 0.9f, 0.9f, 0.012f, rate);
    addTone(s, 0, struck(Waveform::Sine, 130.f, 0.8f, 0.025f, 90.f), rate);
    for (int k = 0; k < 4; ++k) {
        addNoiseBurst(s, samplesFor(0.035 + 0.022 * k, rate), noise, 2600.f, 2.f, 0.35f, 0.004f, rate);
    }
    const std::size_t ching = samplesFor(0.12, rate);
    addStruck(s, ching, 2093.f, 0.9f, 0.28f, kCounterBell, rate);  // C7
    addStruck(s, ching, 2097.f, 0.3f, 0.28f, kCounterBell, rate);  // a slow shimmer against it
    addStruck(s, ching + samplesFor(0.015, rate), 2637.f, 0.6f, 0.25f, kCounterBell, rate);  // E7
    return finishEffect(std::move(s), rate, 0.15);
}

// Calculator key: a short, rounded square-wave beep.
std::vector<float> beep(int rate) {
    std::vector<float> s = silence(0.09, rate);
    ToneDef key;
    key.wave = Waveform::Square;
    key.frequency = 1175.f;  // D6
    key.gate = 0.055f;
    key.envelope = Adsr{0.003f, 0.02f, 0.8f, 0.025f};
    key.gain = 0.6f;
    addTone(s, 0, key, rate);
    key.wave = Waveform::Sine;
    key.gain = 0.5f;
    addTone(s, 0, key, rate);
    Biquad soften = Biquad::lowPass(2800.f, 0.707f, rate);
    process(std::span<float>(s), soften);
    return finishEffect(std::move(s), rate, 0.005);
}

// Wrong entry: a gentle "uh-oh", two soft falling notes with a hint of buzz.
std::vector<float> wrong(int rate) {
    std::vector<float> s = silence(0.5, rate);
    struct Step {
        double at;
        float from, to, gate;
    };
    constexpr std::array<Step, 2> steps{{{0.0, 392.f, 370.f, 0.15f}, {0.2, 330.f, 311.f, 0.2f}}};
    for (const Step& step : steps) {
        ToneDef voice;
        voice.wave = Waveform::Triangle;
        voice.frequency = step.from;
        voice.glideTo = step.to;
        voice.gate = step.gate;
        voice.envelope = Adsr{0.012f, 0.05f, 0.8f, 0.07f};
        voice.vibratoRate = 7.f;
        voice.vibratoDepth = 0.12f;
        voice.halfLife = 0.15f;  // each note fades as it goes: a shrug, not an alarm
        voice.gain = 0.8f;
        addTone(s, samplesFor(step.at, rate), voice, rate);
        voice.wave = Waveform::Square;
        voice.gain = 0.18f;
        addTone(s, samplesFor(step.at, rate), voice, rate);
    }
    Biquad soften = Biquad::lowPass(1400.f, 0.707f, rate);
    process(std::span<float>(s), soften);
    return finishEffect(std::move(s), rate, 0.03);
}

// Scissors: the blades' rising swish, then the snip and a faint metallic ring.
std::vector<float> scissors(int rate) {
    std::vector<float> s = silence(0.22, rate);
    Noise noise(0x5C155);
    const std::size_t swish = samplesFor(0.095, rate);
    const Sweep centre{2500.f, 6500.f, 0.095f, Sweep::Curve::Exponential};
    Biquad band = Biquad::bandPass(2500.f, 1.2f, rate);
    for (std::size_t i = 0; i < swish && i < s.size(); ++i) {
        const float t = static_cast<float>(timeOf(i, rate));
        const float u = t / 0.095f;
        band.set(FilterType::BandPass, centre.at(t), 1.2f, rate);
        s[i] += 0.5f * u * u * band.process(noise.white());
    }
    addNoiseBurst(s, swish, noise, 6000.f, 1.f, 0.9f, 0.0025f, rate);
    addStruck(s, swish, 4200.f, 0.35f, 0.018f, kBladeRing, rate);
    Biquad crisp = Biquad::highPass(1000.f, 0.707f, rate);
    process(std::span<float>(s), crisp);
    return finishEffect(std::move(s), rate, 0.02);
}

// Conveyor belt, looping: a motor hum, the belt's rumble and whirr, and a roller ticking four times a second.
std::vector<float> slide(int rate) {
    constexpr int kRollerTicks = 6;
    std::vector<float> s = silence(1.5, rate);
    Noise noise(0x511DE);

    // 100 Hz with strong overtones: small speakers lose the fundamental but keep the hum.
    const double hum = loopFrequency(100.0, s.size(), rate);
    Oscillator fundamental(Waveform::Sine, rate);
    Oscillator second(Waveform::Sine, rate);
    Oscillator buzz(Waveform::Saw, rate);
    for (float& x : s) {
        x = 0.3f * fundamental.next(hum) + 0.25f * second.next(2.0 * hum) + 0.15f * buzz.next(hum);
    }
    Biquad motorMuffle = Biquad::lowPass(900.f, 0.7f, rate);
    processLooped(std::span<float>(s), motorMuffle);

    std::vector<float> rumble = silence(1.5, rate);
    std::vector<float> whirr = silence(1.5, rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        rumble[i] = noise.pink();
        whirr[i] = noise.white();
    }
    Biquad rumbleBand = Biquad::lowPass(350.f, 0.7f, rate);
    Biquad whirrBand = Biquad::bandPass(650.f, 1.2f, rate);
    processLooped(std::span<float>(rumble), rumbleBand);
    processLooped(std::span<float>(whirr), whirrBand);

    for (std::size_t i = 0; i < s.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(s.size());
        s[i] = (s[i] + 0.4f * rumble[i] + 0.25f * whirr[i]) * (0.85f + 0.15f * loopWave(u, 2));
    }

    std::vector<float> tick = silence(0.06, rate);
    addNoiseBurst(tick, 0, noise, 1400.f, 1.5f, 0.35f, 0.006f, rate);
    addTone(tick, 0, struck(Waveform::Sine, 300.f, 0.3f, 0.01f), rate);
    for (int k = 0; k < kRollerTicks; ++k) {
        mixWrapped(s, tick, s.size() * static_cast<std::size_t>(k) / kRollerTicks);
    }
    return finishEffectLoop(std::move(s), rate);
}

// Chalk: two strokes, each a stream of tiny grains of scratch (the chalk catching and slipping), kept in the
// soft middle of the spectrum rather than squealing.
std::vector<float> chalk(int rate) {
    std::vector<float> s = silence(0.6, rate);
    Noise noise(0xC4A1C);
    struct Stroke {
        double at, length;
    };
    constexpr std::array<Stroke, 2> strokes{{{0.0, 0.26}, {0.31, 0.26}}};
    for (const Stroke& stroke : strokes) {
        const std::size_t start = samplesFor(stroke.at, rate);
        const std::size_t length = samplesFor(stroke.length, rate);
        const Adsr shape{0.03f, 0.f, 1.f, 0.06f};
        const float gate = static_cast<float>(stroke.length) - shape.release;
        std::size_t p = 0;
        while (p < length) {
            const std::size_t grain =
                std::max<std::size_t>(samplesFor(0.006 + 0.008 * noise.uniform(), rate), 1);
            const float grainGain = 0.35f + 0.65f * noise.uniform();
            for (std::size_t j = 0; j < grain && p + j < length && start + p + j < s.size(); ++j) {
                const float window =
                    static_cast<float>(std::sin(kPi * static_cast<double>(j) / static_cast<double>(grain)));
                const float level = shape.at(static_cast<float>(timeOf(p + j, rate)), gate);
                s[start + p + j] += noise.white() * grainGain * window * level;
            }
            p += grain;
        }
    }
    Biquad body = Biquad::bandPass(2400.f, 0.9f, rate);
    Biquad lowCut = Biquad::highPass(700.f, 0.7f, rate);
    Biquad highCut = Biquad::lowPass(6000.f, 0.7f, rate);
    process(std::span<float>(s), body);
    process(std::span<float>(s), lowCut);
    process(std::span<float>(s), highCut);
    return finishEffect(std::move(s), rate, 0.02);
}

// Pieces slide away: noise swelling through a band-pass that sweeps up and settles back.
std::vector<float> whoosh(int rate) {
    std::vector<float> s = silence(0.6, rate);
    Noise noise(0x3005);
    const Adsr swell{0.22f, 0.f, 1.f, 0.36f};
    const Sweep up{350.f, 2600.f, 0.3f, Sweep::Curve::Exponential};
    const Sweep down{2600.f, 1200.f, 0.3f, Sweep::Curve::Exponential};
    Biquad band = Biquad::bandPass(350.f, 1.4f, rate);
    Biquad body = Biquad::lowPass(500.f, 0.7f, rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(timeOf(i, rate));
        band.set(FilterType::BandPass, t < 0.3f ? up.at(t) : down.at(t - 0.3f), 1.4f, rate);
        const float level = swell.at(t, 0.22f);
        s[i] = (band.process(noise.white()) + 0.4f * body.process(noise.pink())) * level;
    }
    return finishEffect(std::move(s), rate, 0.02);
}

// Success: a marimba run up C-E-G to a ringing C major chord over a warm pad, with twinkles on top.
std::vector<float> cheer(int rate) {
    std::vector<float> s = silence(1.45, rate);
    constexpr std::array<int, 3> run{72, 76, 79};
    for (std::size_t i = 0; i < run.size(); ++i) {
        addStruck(s, samplesFor(0.1 * static_cast<double>(i), rate), static_cast<float>(midiToHz(run[i])),
                  0.8f, 0.14f, kMarimba, rate);
    }
    const std::size_t chord = samplesFor(0.32, rate);
    for (int note : {72, 76, 79, 84}) {
        addStruck(s, chord, static_cast<float>(midiToHz(note)), 0.6f, 0.3f, kMarimba, rate);
        ToneDef pad;
        pad.wave = Waveform::Triangle;
        pad.frequency = static_cast<float>(midiToHz(note - 12));
        pad.gate = 0.6f;
        pad.envelope = Adsr{0.03f, 0.2f, 0.6f, 0.4f};
        pad.gain = 0.12f;
        pad.vibratoRate = 5.f;
        pad.vibratoDepth = 0.08f;
        addTone(s, chord, pad, rate);
    }
    constexpr std::array<int, 3> twinkles{91, 96, 100};
    for (std::size_t i = 0; i < twinkles.size(); ++i) {
        addStruck(s, samplesFor(0.42 + 0.08 * static_cast<double>(i), rate),
                  static_cast<float>(midiToHz(twinkles[i])), 0.35f, 0.12f, kGlockenspiel, rate);
    }
    Echo echo(0.12f, 0.3f, 0.25f, rate, 5000.f);
    process(std::span<float>(s), echo);
    return finishEffect(std::move(s), rate, 0.15);
}

// Small bright tap: a high blip that drops a little, with a tick on its front.
std::vector<float> button(int rate) {
    std::vector<float> s = silence(0.08, rate);
    Noise noise(0xB077);
    addTone(s, 0, struck(Waveform::Sine, 1568.f, 1.f, 0.012f, 1320.f), rate);
    addTone(s, 0, struck(Waveform::Sine, 3136.f, 0.3f, 0.006f, 2640.f), rate);
    addNoiseBurst(s, 0, noise, 5000.f, 0.8f, 0.25f, 0.001f, rate);
    return finishEffect(std::move(s), rate, 0.01);
}

// -------------------------------------------------------------------------------------------------- music

// A little waltz in C major: 16 bars of 3/4 at 120 beats a minute (24 s), a music-box melody over
// "oom-pah-pah" (bass on the first beat, soft chords on the second and third). The last bar is a G7, which
// leads back to the C of the first bar when the track loops.
constexpr double kBeat = 0.5;
constexpr int kBeatsPerBar = 3;
constexpr int kBars = 16;

struct MelodyNote {
    int pitch;  // MIDI note; 0 is a rest
    double beats;
};

constexpr auto kMelody = std::to_array<MelodyNote>({
    {76, 1},   {79, 1},   {79, 1},           // C
    {81, 1},   {79, 1},   {77, 1},           // F
    {79, 2},   {74, 1},                      // G
    {76, 3},                                 // C
    {76, 0.5}, {77, 0.5}, {79, 1}, {84, 1},  // C
    {81, 1},   {84, 1},   {81, 1},           // F
    {79, 1},   {77, 1},   {74, 1},           // G
    {74, 2},   {0, 1},                       // G
    {72, 1},   {76, 1},   {81, 1},           // Am
    {81, 2},   {77, 1},                      // F
    {79, 1},   {76, 1},   {72, 1},           // C
    {74, 2},   {71, 1},                      // G
    {81, 0.5}, {79, 0.5}, {81, 1}, {84, 1},  // F
    {79, 1},   {76, 1},   {79, 1},           // C
    {77, 1},   {74, 1},   {71, 1},           // G
    {79, 2},   {77, 1},                      // G7
});

constexpr double melodyBeats() {
    double total = 0.0;
    for (const MelodyNote& note : kMelody) total += note.beats;
    return total;
}
static_assert(melodyBeats() == kBars * kBeatsPerBar, "the melody must fill the track exactly");

struct BarChord {
    int bass;                  // MIDI note of the bass on the first beat
    std::array<int, 3> notes;  // the chord on the second and third beats
};

constexpr BarChord kC{48, {60, 64, 67}};
constexpr BarChord kF{41, {60, 65, 69}};
constexpr BarChord kG{43, {59, 62, 67}};
constexpr BarChord kAm{45, {60, 64, 69}};
constexpr BarChord kG7{43, {59, 65, 67}};
constexpr std::array<BarChord, kBars> kChords{kC,  kF, kG, kC, kC, kF, kG, kG,
                                              kAm, kF, kC, kG, kF, kC, kG, kG7};

std::vector<float> music(int rate) {
    const double length = kBars * kBeatsPerBar * kBeat;
    std::vector<float> melody = silence(length, rate);

    // Melody: a music box, each note plucked and fading while held, with two soft overtones.
    double beat = 0.0;
    for (const MelodyNote& note : kMelody) {
        if (note.pitch > 0) {
            const std::size_t at = samplesFor(beat * kBeat, rate);
            const float frequency = static_cast<float>(midiToHz(note.pitch));
            ToneDef pluck;
            pluck.frequency = frequency;
            pluck.gate = static_cast<float>(note.beats * kBeat);
            pluck.envelope = Adsr{0.004f, 0.f, 1.f, 0.18f};
            pluck.halfLife = 0.45f;
            pluck.gain = 0.5f;
            addTone(melody, at, pluck, rate, Edge::Wrap);
            pluck.frequency = 2.f * frequency;
            pluck.halfLife = 0.2f;
            pluck.gain = 0.08f;
            addTone(melody, at, pluck, rate, Edge::Wrap);
            pluck.frequency = 3.f * frequency;
            pluck.halfLife = 0.1f;
            pluck.gain = 0.03f;
            addTone(melody, at, pluck, rate, Edge::Wrap);
        }
        beat += note.beats;
    }
    // A soft echo three quarters of a beat behind gives the box a room to play in.
    Echo room(static_cast<float>(0.75 * kBeat), 0.25f, 0.22f, rate, 3000.f);
    processLooped(std::span<float>(melody), room);

    // The chords and the bass, a bar at a time: every note of a bar ends before the next bar starts, so a
    // bar's notes are made in buffers of one bar and the two tracks never exist whole (8 MB more at
    // 44.1 kHz while the music is made). The chords pass a soft low-pass, run as on a loop: a first pass
    // over the whole track only warms the filter up, so the seam joins.
    struct Bar {
        std::size_t start = 0;
        std::vector<float> chords;
        std::vector<float> bass;
    };
    auto makeBar = [&](int bar, Bar& out) {
        const BarChord& chord = kChords[static_cast<std::size_t>(bar)];
        const double barStart = bar * kBeatsPerBar * kBeat;
        out.start = samplesFor(barStart, rate);
        const std::size_t end =
            bar + 1 < kBars ? samplesFor((bar + 1) * kBeatsPerBar * kBeat, rate) : melody.size();
        out.chords.assign(end - out.start, 0.f);
        out.bass.assign(end - out.start, 0.f);

        ToneDef low;
        low.frequency = static_cast<float>(midiToHz(chord.bass));
        low.gate = 0.8f;
        low.envelope = Adsr{0.01f, 0.3f, 0.6f, 0.25f};
        low.gain = 0.32f;
        addTone(out.bass, 0, low, rate, Edge::Clip);
        low.wave = Waveform::Triangle;
        low.gain = 0.1f;
        addTone(out.bass, 0, low, rate, Edge::Clip);

        for (int offbeat = 1; offbeat < kBeatsPerBar; ++offbeat) {
            for (int note : chord.notes) {
                ToneDef pah;
                pah.wave = Waveform::Triangle;
                pah.frequency = static_cast<float>(midiToHz(note));
                pah.gate = 0.22f;
                pah.envelope = Adsr{0.008f, 0.08f, 0.5f, 0.12f};
                pah.gain = offbeat == 1 ? 0.1f : 0.085f;
                addTone(out.chords, samplesFor(barStart + offbeat * kBeat, rate) - out.start, pah, rate,
                        Edge::Clip);
            }
        }
    };
    Biquad chordSoften = Biquad::lowPass(1600.f, 0.707f, rate);
    Bar bar;
    for (int b = 0; b < kBars; ++b) {
        makeBar(b, bar);
        for (float x : bar.chords) chordSoften.process(x);
    }
    for (int b = 0; b < kBars; ++b) {
        makeBar(b, bar);
        for (std::size_t i = 0; i < bar.chords.size(); ++i)
            melody[bar.start + i] += chordSoften.process(bar.chords[i]) + bar.bass[i];
    }
    // The seam may move by at most 20 ms, so the loop still starts on the beat to the ear.
    return finishLoop(std::move(melody), kMusicPeak, samplesFor(0.02, rate));
}

// ------------------------------------------------------------------------------------------------- lookup

struct Recipe {
    std::string_view name;
    bool loops;
    std::vector<float> (*make)(int rate);
};

constexpr std::array<Recipe, 16> kRecipes{{
    {"click", false, click},
    {"pop", false, pop},
    {"sparkle", false, sparkle},
    {"spray", true, spray},
    {"iron", true, iron},
    {"sewing", true, sewing},
    {"register", false, cashRegister},
    {"beep", false, beep},
    {"wrong", false, wrong},
    {"scissors", false, scissors},
    {"slide", true, slide},
    {"chalk", false, chalk},
    {"whoosh", false, whoosh},
    {"cheer", false, cheer},
    {"button", false, button},
    {"music", true, music},
}};

const Recipe* findRecipe(std::string_view name) {
    for (const Recipe& recipe : kRecipes) {
        if (recipe.name == name) return &recipe;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> gameSoundNames() {
    std::vector<std::string> names;
    names.reserve(kRecipes.size());
    for (const Recipe& recipe : kRecipes) names.emplace_back(recipe.name);
    return names;
}

bool gameSoundLoops(std::string_view name) {
    const Recipe* recipe = findRecipe(name);
    return recipe != nullptr && recipe->loops;
}

std::vector<float> synthesizeGameSound(std::string_view name, int sampleRate) {
    // Below 8 kHz even the mid-range recipes would have little left; such a rate is a caller's mistake.
    if (sampleRate < 8000) return {};
    const Recipe* recipe = findRecipe(name);
    return recipe != nullptr ? recipe->make(sampleRate) : std::vector<float>{};
}

}  // namespace dm
