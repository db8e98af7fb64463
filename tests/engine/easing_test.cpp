// Easing curves against the standard formulas (Penner's equations, as commonly published), computed here
// in double precision and written independently of the engine's code, and the exact end points.
#include "engine/tween/easing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using eng::Ease;

constexpr double kPi = 3.14159265358979323846;
constexpr double c1 = 1.70158;  // the back curves' overshoot
constexpr double c2 = c1 * 1.525;
constexpr double c3 = c1 + 1.0;
constexpr double c4 = 2.0 * kPi / 3.0;  // elastic period 0.3
constexpr double c5 = 2.0 * kPi / 4.5;  // elastic in-out period 0.45
// Where the back-in curve c3 t^3 - c1 t^2 turns: its slope is zero at t = 2 c1 / (3 c3), about
// 0.42.
constexpr double kBackTurn = 2.0 * c1 / (3.0 * c3);

// Four arcs of one parabola, tested in rising order of t, so each branch relies on the ones before
// it. As n1 = 2.75^2, the first arc reaches 1 at t = 1 / 2.75. Each later arc is centred on its
// own stretch and raised so that both its ends are at 1: the second is 0.5 / 2.75 wide on each
// side, which adds 0.25 to its low point of 0.75.
double bounceOut(double t) {
    const double n1 = 7.5625;
    const double d1 = 2.75;
    if (t < 1.0 / d1) return n1 * t * t;
    if (t < 2.0 / d1) {
        const double u = t - 1.5 / d1;
        return n1 * u * u + 0.75;
    }
    if (t < 2.5 / d1) {
        const double u = t - 2.25 / d1;
        return n1 * u * u + 0.9375;
    }
    // At t = 1, u is 0.125 / 2.75 and the square term 0.015625, which with 0.984375 makes exactly
    // 1.
    const double u = t - 2.625 / d1;
    return n1 * u * u + 0.984375;
}

struct Curve {
    Ease ease;
    std::function<double(double)> f;
};

// The reference that every test of EasingCurve runs over, so a new curve is covered by adding its
// row here. The in-out rows squeeze the in-curve into the first half and the out-curve into the
// second, and the two must meet at 0.5.
const Curve kCurves[] = {
    {Ease::linear, [](double t) { return t; }},
    {Ease::easeInQuad, [](double t) { return t * t; }},
    {Ease::easeOutQuad, [](double t) { return 1 - (1 - t) * (1 - t); }},
    {Ease::easeInOutQuad, [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
    {Ease::easeInCubic, [](double t) { return t * t * t; }},
    {Ease::easeOutCubic, [](double t) { return 1 - std::pow(1 - t, 3); }},
    {Ease::easeInOutCubic,
     [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }},
    {Ease::easeInQuart, [](double t) { return std::pow(t, 4); }},
    {Ease::easeOutQuart, [](double t) { return 1 - std::pow(1 - t, 4); }},
    {Ease::easeInOutQuart,
     [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2; }},
    {Ease::easeInQuint, [](double t) { return std::pow(t, 5); }},
    {Ease::easeOutQuint, [](double t) { return 1 - std::pow(1 - t, 5); }},
    {Ease::easeInOutQuint,
     [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2; }},
    {Ease::easeInSine, [](double t) { return 1 - std::cos(t * kPi / 2); }},
    {Ease::easeOutSine, [](double t) { return std::sin(t * kPi / 2); }},
    {Ease::easeInOutSine, [](double t) { return -(std::cos(kPi * t) - 1) / 2; }},
    {Ease::easeInExpo, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); }},
    {Ease::easeOutExpo, [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
    {Ease::easeInOutExpo,
     [](double t) { return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2; }},
    {Ease::easeInCirc, [](double t) { return 1 - std::sqrt(1 - t * t); }},
    {Ease::easeOutCirc, [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
    {Ease::easeInOutCirc,
     [](double t) {
         return t < 0.5 ? (1 - std::sqrt(1 - std::pow(2 * t, 2))) / 2
                        : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
     }},
    {Ease::easeInBack, [](double t) { return c3 * t * t * t - c1 * t * t; }},
    {Ease::easeOutBack, [](double t) { return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2); }},
    {Ease::easeInOutBack,
     [](double t) {
         // Halving the curve's height halves its overshoot too, so c2 is larger than c1: with 2.59
         // the dip is about 0.2 before halving and 0.1 after it, the same 10 % as in the plain
         // back curves.
         return t < 0.5 ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                        : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
     }},
    {Ease::easeInElastic,
     [](double t) { return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4); }},
    {Ease::easeOutElastic,
     [](double t) { return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1; }},
    {Ease::easeInOutElastic,
     [](double t) {
         // Both halves meet at t = 0.5: the sine is sin(-1.125 c5) = sin(-pi / 2) = -1, so the
         // first gives 1 / 2 and the second -1 / 2 + 1.
         return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                        : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5)) / 2 + 1;
     }},
    {Ease::easeInBounce, [](double t) { return 1 - bounceOut(1 - t); }},
    {Ease::easeOutBounce, bounceOut},
    {Ease::easeInOutBounce,
     [](double t) { return t < 0.5 ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2; }},
};

class EasingCurve : public ::testing::TestWithParam<Curve> {};

TEST_P(EasingCurve, MatchesTheStandardFormula) {
    const Curve& c = GetParam();
    // The samples fall in all four arcs of the bounce and on the joint of the in-out curves at
    // 0.5. The ends are left to the next test, because some formulas miss them slightly.
    for (double t : {0.05, 0.1, 0.25, 0.3, 0.45, 0.5, 0.55, 0.7, 0.75, 0.9, 0.97}) {
        // The reference gets the same rounded float as the engine, so the difference measured is
        // that of the formulas and not of 0.1 against 0.1f.
        EXPECT_NEAR(eng::evaluate(c.ease, static_cast<float>(t)), c.f(static_cast<float>(t)), 2e-5)
            << eng::easeName(c.ease) << " at t = " << t;
    }
}

TEST_P(EasingCurve, EndPointsAreExact) {
    const Curve& c = GetParam();
    // Equality is wanted, not nearness, and the plain formula does not give it for every curve:
    // elastic-in at 0 comes to -2^-10 x sin(150 degrees), about -0.0005.
    EXPECT_EQ(eng::evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(eng::evaluate(c.ease, 1.0f), 1.0f);
    // Out of range clamps: a tween never evaluates past its ends.
    EXPECT_EQ(eng::evaluate(c.ease, -0.5f), 0.0f);
    // Without the clamp, circ-in would take the root of 1 - 2.25 here and return NaN.
    EXPECT_EQ(eng::evaluate(c.ease, 1.5f), 1.0f);
}

TEST_P(EasingCurve, NameRoundTrips) {
    const Curve& c = GetParam();
    // The lookup returns an optional, and an empty one never equals a value, so a name that is not
    // found fails as well.
    EXPECT_EQ(eng::easeFromName(eng::easeName(c.ease)), c.ease);
}

// The engine's names end the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Standard, EasingCurve, ::testing::ValuesIn(kCurves),
                         [](const auto& info) { return std::string(eng::easeName(info.param.ease)); });

// Points where the curves are easy to get subtly wrong, with values worked out by hand.
struct Landmark {
    Ease ease;
    float t;
    double expected;
    // Zero asks for exact equality.
    double tolerance;
};

class EasingLandmark : public ::testing::TestWithParam<Landmark> {};

TEST_P(EasingLandmark, HasTheKnownValue) {
    const Landmark& l = GetParam();
    EXPECT_NEAR(eng::evaluate(l.ease, l.t), l.expected, l.tolerance)
        << eng::easeName(l.ease) << " at " << l.t;
}

INSTANTIATE_TEST_SUITE_P(
    Known, EasingLandmark,
    ::testing::Values(
        // Expo-out reaches 1 exactly at the end, not 0.999 (1 - 2^-10).
        Landmark{Ease::easeOutExpo, 1.0f, 1.0, 0.0},
        Landmark{Ease::easeOutExpo, 0.5f, 1.0 - 1.0 / 32.0, 1e-6}, Landmark{Ease::easeInExpo, 0.0f, 0.0, 0.0},
        // s = 1.70158 is the overshoot of 10 %: back-out peaks at t = 1 - 2s / (3 (s + 1)), back-in dips
        // at 2s / (3 (s + 1)), both by u^2 s / 3 with u = 2s / (3 (s + 1)).
        Landmark{Ease::easeOutBack, static_cast<float>(1.0 - kBackTurn), 1.0 + kBackTurn* kBackTurn* c1 / 3,
                 1e-5},
        Landmark{Ease::easeInBack, static_cast<float>(kBackTurn), -kBackTurn* kBackTurn* c1 / 3, 1e-5},
        Landmark{Ease::easeOutBack, 0.5f, 1.0 + c3 * -0.125 + c1 * 0.25, 1e-5},
        // Bounce-out touches 1 at the end of each bounce: t = 1/2.75 and 2/2.75 give 1 and 0.75.
        Landmark{Ease::easeOutBounce, 1.0f / 2.75f, 1.0, 1e-5},
        Landmark{Ease::easeOutBounce, 1.5f / 2.75f, 0.75, 1e-5},
        Landmark{Ease::easeOutBounce, 2.25f / 2.75f, 0.9375, 1e-5},
        Landmark{Ease::easeOutBounce, 2.625f / 2.75f, 0.984375, 1e-5},
        // Bounce in-out is symmetric about (0.5, 0.5) and passes through it.
        Landmark{Ease::easeInOutBounce, 0.5f, 0.5, 1e-6},
        Landmark{Ease::easeInOutBounce, 0.25f, 0.1171875, 1e-5},
        Landmark{Ease::easeInOutBounce, 0.75f, 0.8828125, 1e-5},
        Landmark{Ease::easeInOutElastic, 0.5f, 0.5, 1e-6}, Landmark{Ease::easeInOutSine, 0.5f, 0.5, 1e-6}));

TEST(Easing, InOutCurvesArePointSymmetric) {
    for (Ease e : {Ease::easeInOutQuad, Ease::easeInOutCubic, Ease::easeInOutQuart, Ease::easeInOutQuint,
                   Ease::easeInOutSine, Ease::easeInOutExpo, Ease::easeInOutCirc, Ease::easeInOutBack,
                   Ease::easeInOutElastic, Ease::easeInOutBounce}) {
        // Values below 0.5 are enough, since 1 - t tries the other half.
        for (float t : {0.1f, 0.2f, 0.35f, 0.45f})
            EXPECT_NEAR(eng::evaluate(e, t) + eng::evaluate(e, 1.0f - t), 1.0f, 2e-5)
                << eng::easeName(e) << " " << t;
    }
}

TEST(Easing, UnknownNameIsNone) {
    // An unknown name must come back empty, so that a caller can tell it from a real curve.
    EXPECT_FALSE(eng::easeFromName("easeOutWobble").has_value());
}

}  // namespace
