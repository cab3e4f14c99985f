// One finger on the screen as the game sees it during a frame.
#pragma once
#include "engine/core/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, origin at the bottom-left of the screen
    Vector2 rawPosition;    // where the finger first touched
    Vector2 deltaPosition;  // movement since the previous frame
    float deltaTime = 0;    // seconds since the touch last changed
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
