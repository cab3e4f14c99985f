// Keeps its object's local Euler Z at a fixed value whatever the animation did this frame.
#pragma once
#include "engine/core/Behaviour.h"

namespace game {

class SaveFixedRotation : public engine::Behaviour {
    ENGINE_COMPONENT(SaveFixedRotation, engine::Behaviour)

    float fixedRotationZ = 0;

    // After all frame updates and the animator's step.
    void LateUpdate() override;
};

}  // namespace game
