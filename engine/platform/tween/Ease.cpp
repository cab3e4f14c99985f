/*
 * Maps tween progress to an eased fraction with one closed formula per curve, without keeping any
 * state. The input is clamped but the result is not: InBack gives about -0.088 at 0.5, and OutBack
 * passes 1 before it settles, so whoever applies the fraction has to accept values outside 0 to 1.
 */
#include "engine/platform/tween/Ease.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {
// Four parabolas of equal steepness, each shifted to its own low point and raised so that
// neighbours meet at 1. At t = 2/2.75 the second gives 7.5625 * (0.5/2.75)^2 + 0.75 = 0.25 + 0.75.
float BounceOut(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    constexpr float back = 1.70158f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InSine: return 1 - std::cos(t * Mathf::PI / 2);
        case Ease::OutSine: return std::sin(t * Mathf::PI / 2);
        case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1) / 2;
        // The power alone would give 2^-10, about 0.001, at 0, so the end point is set by hand;
        // OutExpo does the same at 1.
        case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InBack: return (back + 1) * t * t * t - back * t * t;
        case Ease::OutBack: return 1 + (back + 1) * std::pow(t - 1, 3.0f) + back * std::pow(t - 1, 2.0f);
        case Ease::OutBounce: return BounceOut(t);
    }
    return t;
}

}  // namespace engine
