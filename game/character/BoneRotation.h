// Holds one bone at a wanted rotation after the animation ran, locally or in the world.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

namespace game {

class BoneRotation : public engine::Behaviour {
    ENGINE_COMPONENT(BoneRotation, engine::Behaviour)

    engine::Ref<engine::Transform> bone;
    engine::Vector3 wantedRotation;  // degrees
    bool isLocal = false;

    void SetZAngle(float val) { wantedRotation.z = val; }
    // After all frame updates and the animator's step.
    void LateUpdate() override;
};

}  // namespace game
