// Receives a virtual joystick's vector every frame: x to the right, y forward, length up to 1.
#pragma once
#include "engine/core/Vector2.h"

namespace game {

class IJoystickListener {
public:
    virtual ~IJoystickListener() = default;
    virtual void SetDelta(engine::Vector2 delta) = 0;
};

}  // namespace game
