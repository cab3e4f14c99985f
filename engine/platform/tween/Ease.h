// Easing curves for tweens: each maps progress in [0, 1] to an eased fraction.
#pragma once

namespace engine {

enum class Ease {
    Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine, InExpo, OutExpo, InBack, OutBack, OutBounce
};

// Eased fraction of `t` (clamped to [0, 1]); 0 maps to 0 and 1 to 1 for every curve.
float Evaluate(Ease ease, float t);

}  // namespace engine
