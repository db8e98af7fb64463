/*
 * Turns a curve choice and a progress t into eased progress. evaluate answers both ends itself and
 * hands the rest to raw, so the helpers work within [0, 1]. Quad to elastic are written as ease-in
 * functions, from which out and inOut derive the other shapes by mirroring; bounce starts from its
 * ease-out form, and the in-out forms of back and elastic have formulas of their own. The name
 * lookups share one table whose positions are the enum values.
 */
#include "engine/tween/easing.hpp"

#include <array>
#include <cmath>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;

// Four parabolas joined where they touch 1. Since n = d * d, the first reaches n * (1/d)^2 = 1 at
// t = 1/d; the next is centred on 1.5/d, dips to 0.75 and is back at 0.25 + 0.75 = 1 at t = 2/d.
// Changing n or d alone breaks the joins.
float bounceOut(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Runs the curve at double speed and half height, then its point mirror. With quad, t = 0.25 gives
// 0.25 * 0.5 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875. The halves meet at 0.5 because in(1) is
// 1.
float inOut(float t, float (*in)(float)) {
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float quad(float t) {
    return t * t;
}
float cubic(float t) {
    return t * t * t;
}
float quart(float t) {
    return t * t * t * t;
}
float quint(float t) {
    return t * t * t * t * t;
}
float sineIn(float t) {
    return 1.0f - std::cos(t * kPi / 2.0f);
}
float expoIn(float t) {
    // The power alone never reaches 0: at t = 0 it would still be 2^-10, about 0.001.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}
float circIn(float t) {
    return 1.0f - std::sqrt(1.0f - t * t);
}
float backIn(float t) {
    // Negative until t passes kBack / (kBack + 1), about 0.63: t = 0.5 gives about -0.088.
    return t * t * ((kBack + 1.0f) * t - kBack);
}
float elasticIn(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    constexpr float p = 0.3f;
    // A quarter period of shift puts the sine at -1 when u = 0, so the curve arrives at 1.
    constexpr float s = p / 4.0f;
    float u = t - 1.0f;
    return -(std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * kPi) / p));
}
float bounceIn(float t) {
    return 1.0f - bounceOut(1.0f - t);
}
float out(float t, float (*in)(float)) {
    return 1.0f - in(1.0f - t);
}

float raw(Ease e, float t) {
    switch (e) {
        case Ease::linear:
            return t;
        case Ease::easeInQuad:
            return quad(t);
        case Ease::easeOutQuad:
            return out(t, quad);
        case Ease::easeInOutQuad:
            return inOut(t, quad);
        case Ease::easeInCubic:
            return cubic(t);
        case Ease::easeOutCubic:
            return out(t, cubic);
        case Ease::easeInOutCubic:
            return inOut(t, cubic);
        case Ease::easeInQuart:
            return quart(t);
        case Ease::easeOutQuart:
            return out(t, quart);
        case Ease::easeInOutQuart:
            return inOut(t, quart);
        case Ease::easeInQuint:
            return quint(t);
        case Ease::easeOutQuint:
            return out(t, quint);
        case Ease::easeInOutQuint:
            return inOut(t, quint);
        case Ease::easeInSine:
            return sineIn(t);
        case Ease::easeOutSine:
            return out(t, sineIn);
        case Ease::easeInOutSine:
            return inOut(t, sineIn);
        case Ease::easeInExpo:
            return expoIn(t);
        case Ease::easeOutExpo:
            return out(t, expoIn);
        case Ease::easeInOutExpo:
            return inOut(t, expoIn);
        case Ease::easeInCirc:
            return circIn(t);
        case Ease::easeOutCirc:
            return out(t, circIn);
        case Ease::easeInOutCirc:
            return inOut(t, circIn);
        case Ease::easeInBack:
            return backIn(t);
        case Ease::easeOutBack:
            return out(t, backIn);
        case Ease::easeInOutBack: {
            // The larger overshoot applies to this form only. Both branches give 0.5 at the
            // middle, where u is 1 before the shift and -1 after it.
            constexpr float s = kBack * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::easeInElastic:
            return elasticIn(t);
        case Ease::easeOutElastic:
            return out(t, elasticIn);
        case Ease::easeInOutElastic: {
            // Its own period (0.3 x 1.5), not two halves of the in curve.
            constexpr float p = 0.45f;
            constexpr float s = p / 4.0f;
            float u = 2.0f * t - 1.0f;
            float wave = std::sin((u - s) * (2.0f * kPi) / p);
            if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * wave;
            return 0.5f * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
        }
        case Ease::easeInBounce:
            return bounceIn(t);
        case Ease::easeOutBounce:
            return bounceOut(t);
        case Ease::easeInOutBounce:
            return t < 0.5f ? bounceIn(t * 2.0f) * 0.5f : bounceOut(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enumerators, which then acts as linear.
    return t;
}

// Must stay in the order of the Ease enumerators: both lookups convert between position and enum
// value by a plain cast.
constexpr std::array<std::string_view, 31> kNames = {
    "linear",          "easeInQuad",    "easeOutQuad",    "easeInOutQuad",    "easeInCubic",  "easeOutCubic",
    "easeInOutCubic",  "easeInQuart",   "easeOutQuart",   "easeInOutQuart",   "easeInQuint",  "easeOutQuint",
    "easeInOutQuint",  "easeInSine",    "easeOutSine",    "easeInOutSine",    "easeInExpo",   "easeOutExpo",
    "easeInOutExpo",   "easeInCirc",    "easeOutCirc",    "easeInOutCirc",    "easeInBack",   "easeOutBack",
    "easeInOutBack",   "easeInElastic", "easeOutElastic", "easeInOutElastic", "easeInBounce", "easeOutBounce",
    "easeInOutBounce",
};

}  // namespace

float evaluate(Ease ease, float t) {
    // The end points are exact for every curve, so a finished tween lands exactly on its target.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return raw(ease, t);
}

std::string_view easeName(Ease ease) {
    return kNames[static_cast<std::size_t>(ease)];
}

// Exact, case-sensitive match; an unknown name gives nullopt.
std::optional<Ease> easeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace eng
