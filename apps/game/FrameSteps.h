// How much game time one window frame steps. Windowed play runs on real time, and a window the
// system draws seldom (no focus, covered, a compositor that holds its swaps) still owes the game
// all the time its frame took: the animator, the reload it ends and every routine then keep up
// with the network's real clock instead of falling behind it. A frame is stepped in pieces of at
// most MaxStep (what one step simulates well); a gap past MaxCatchUp (a suspended machine) is not
// replayed.
#pragma once
#include <algorithm>
#include <vector>

namespace app {

inline constexpr float MaxStep = 0.1f;
inline constexpr float MaxCatchUp = 5.0f;

// The world steps for a frame that took `realSeconds`; the last one draws.
inline std::vector<float> FrameSteps(float realSeconds) {
    float left = std::clamp(realSeconds, 0.0001f, MaxCatchUp);
    std::vector<float> steps;
    while (left > MaxStep + 1e-6f) {
        steps.push_back(MaxStep);
        left -= MaxStep;
    }
    steps.push_back(left);
    return steps;
}

}  // namespace app
