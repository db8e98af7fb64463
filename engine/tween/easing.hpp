// The standard easing curves (Robert Penner's equations), written out here because the tweening
// libraries at hand get some of them wrong for tweens that do not start at 0.
// Each maps t in [0, 1] to progress; every curve gives exactly 0 at t = 0 and exactly 1 at t = 1
// (expoOut included), overshooting curves (back, elastic) leave [0, 1] in between.
#pragma once

#include <optional>
#include <string_view>

namespace eng {

enum class Ease {
    linear,
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
};

float evaluate(Ease ease, float t);
std::string_view easeName(Ease ease);
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace eng
