// A named virtual axis: keys that push it towards +1 and -1, and how fast it follows them.
// Sensitivity moves the value towards the keys' target, gravity lets it fall back to 0,
// snap jumps to 0 when the opposite key is pressed, as players know from common engines.
#pragma once
#include <string>

#include "engine/input/KeyCode.h"

namespace engine {

enum class AxisSource { Keys, MouseX, MouseY, MouseWheel };

struct InputAxis {
    std::string name;
    AxisSource source = AxisSource::Keys;
    KeyCode positive = KeyCode::None, negative = KeyCode::None;
    KeyCode altPositive = KeyCode::None, altNegative = KeyCode::None;
    float sensitivity = 3;  // units per second towards the target; the scale for mouse axes
    float gravity = 3;      // units per second back to 0 with no key held
    float dead = 0.001f;    // values smaller than this read as 0
    bool snap = true;

    float value = 0;  // smoothed
    float raw = 0;    // -1, 0 or 1 for keys
};

}  // namespace engine
