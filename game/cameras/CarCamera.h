// The car and motorbike camera: behind and above the vehicle on its heading over the ground,
// pulling back as it speeds up; held, the back-view control swings it round to look behind.
#pragma once
#include "engine/core/GameObject.h"
#include "game/cameras/BaseCamera.h"

namespace game {

class CarCamera : public BaseCamera {
    ENGINE_COMPONENT(CarCamera, BaseCamera)

    float distance = 6.5f;
    float height = 2.6f;
    float lookHeight = 1.1f;
    float distancePerSpeed = 0.12f;  // extra metres back per metre per second
    float maxExtraDistance = 4;
    float followSharpness = 6;       // how fast it catches up, per second
    float swingSpeed = 360;          // degrees per second of the back view's swing
    bool lookBack = false;
    // An armed vehicle's view looks past it, down to its ground this far ahead, so that the
    // crosshair in the middle is where its gun can hit.
    float armedAimAhead = 25;

    engine::Ref<engine::Transform> target;

    void Enable() override;
    void Disable() override;
    void SetTarget(engine::Transform* t) override;
    void LateUpdate() override;
    // Where the camera would stand now, before smoothing; for a first frame and for tests.
    engine::Vector3 DesiredPosition(float speed) const;
    float extraDistance() const { return extra_; }

private:
    float extra_ = 0;
    float swing_ = 0;  // 0 behind, 180 in front looking back
    bool snapped_ = false;
};

}  // namespace game
