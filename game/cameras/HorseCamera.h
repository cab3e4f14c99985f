// Follows a ridden horse from behind: the yaw and the height ease after the horse's, the
// distance eases out to what the horse's speed asks for, the pitch is the horse's fixed angle.
// Type 1 hangs farther back; type 2 flies to the arena view.
#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "game/cameras/BaseCamera.h"
#include "game/vehicles/CarCamParams.h"

namespace game {

class HorseCamera : public BaseCamera {
    ENGINE_COMPONENT(HorseCamera, BaseCamera)

    static constexpr float NearDistance = 8;
    static constexpr float FarDistance = 15;
    static constexpr float HeightDamping = 7;
    static inline const engine::Vector3 ArenaViewPoint{0, 15, 0};
    static inline const engine::Vector3 ArenaLookPoint{0, 5, 50};

    engine::Ref<engine::Transform> target;
    CarCamParams camFollowSettings;
    std::uint8_t typeOfCameraView = 0;  // 0 near follow, 1 far follow, 2 the arena view
    float initNearDistance = NearDistance;
    float distance = 0;
    float rotationDamping = 5.5f;
    float distanceDamping = 2;
    float wantedDistance = NearDistance;
    float deltaTime = 0;
    engine::Vector3 fixedCarPos;
    float FixTime = 0;

    void Start() override;
    void LateUpdate() override;

    // Takes the target and its horse's framing.
    void SeTarget(engine::Transform* t);
    void SetTarget(engine::Transform* t) override { SeTarget(t); }
    // On, and off whatever it was seated on.
    void Enable() override;
    void Disable() override;
    void SetType(std::uint8_t type);
    void updateDistance(float carSpeedCoefficient);
};

}  // namespace game
