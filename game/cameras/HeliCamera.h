// The helicopter camera: the main camera rides on the helicopter's camera pivot, so it follows
// every turn and tilt of it. Letting go puts the camera back into the world where it is.
#pragma once
#include "engine/core/GameObject.h"
#include "game/cameras/BaseCamera.h"

namespace game {

class HeliCamera : public BaseCamera {
    ENGINE_COMPONENT(HeliCamera, BaseCamera)

    engine::Ref<engine::Transform> Target;

    // Parents the camera to `target` with local position and rotation zero (null: off any parent).
    void SeTarget(engine::Transform* target);
    void SetTarget(engine::Transform* target) override { SeTarget(target); }
    void Disable() override;
};

}  // namespace game
