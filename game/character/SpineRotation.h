// Poses the spine bone after the animation ran: its world Euler angles become `e` (copies get
// `e` from the stream; on the owner the first-person camera poses the spine instead).
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

namespace game {

class SpineRotation : public engine::Behaviour {
    ENGINE_COMPONENT(SpineRotation, engine::Behaviour)

    engine::Ref<engine::Transform> bone;         // not used
    engine::Ref<engine::Transform> parentPivot;  // not used
    engine::Ref<engine::Transform> spineRef;     // not used
    engine::Vector3 e;                           // degrees, world

    // After all frame updates and the animator's step.
    void LateUpdate() override;
};

}  // namespace game
