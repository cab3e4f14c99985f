// A flat shadow for any object: each frame it lies on the ground below, shown on a hit and
// hidden without one. Unlike the character's it is not turned and has no camera test.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class ShadowPlane : public engine::Behaviour {
    ENGINE_COMPONENT(ShadowPlane, engine::Behaviour)

    engine::Ref<engine::MeshRenderer> shadowPlane;  // taken from its own object
    engine::RaycastHit hitinfo;
    int shadowPlaneLayers = 0;

    // Before the first frame: the renderer on its own object.
    void Start() override;
    // After all frame updates.
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> owner_;  // what casts the shadow: the parent the plane sits under
};

}  // namespace game
