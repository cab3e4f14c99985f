// A wheeled body on ray-cast wheels: each wheel is a ray down from its pivot with a spring
// under it, and tyre friction pushes the body. It needs a Rigidbody on the same object. Four
// inputs drive it each fixed step; switching the component off takes the wheels out of the
// simulation (the body stays as it is).
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Vector3.h"

namespace engine {

namespace physics_internal {
class VehicleAction;
}

class Rigidbody;
namespace physics_internal {
struct BodyEntry;
}

class WheeledVehicle : public Behaviour {
    ENGINE_COMPONENT(WheeledVehicle, Behaviour)

    ~WheeledVehicle() override;

    // Wheel centres at rest height; the front ones steer, the back ones drive.
    std::vector<Ref<Transform>> frontWheels;
    std::vector<Ref<Transform>> backWheels;
    bool frontDrive = false;  // the front wheels drive too
    float wheelRadius = 0.35f;
    float suspensionRestLength = 0.3f;  // spring length at rest, above the wheel centre
    float suspensionStiffness = 30;     // per kilogram of the body
    float dampingCompression = 2.3f;
    float dampingRelaxation = 4.4f;
    float frictionSlip = 2.2f;
    float rollInfluence = 0.1f;
    // Full accelerator, brake and reverse as accelerations of the body (metres per second²),
    // whatever its mass; no drive above `maxSpeed` (metres per second).
    float acceleration = 7;
    float brakeDeceleration = 10;
    float reverseAcceleration = 3.5f;
    float maxSpeed = 26;
    float maxSteerAngle = 30;  // degrees
    int groundLayers = -1;  // layer mask of what the wheels stand on

    // The inputs, read at each fixed step: accelerator and brake 0..1, steering -1..1 (right
    // positive), hand-brake 0..1 (the back wheels). A brake with no accelerator reverses
    // once the body has nearly stopped.
    float accelInput = 0;
    float brakeInput = 0;
    float steerInput = 0;
    float handbrakeInput = 0;

    // Forward speed in metres per second (negative backwards), and the body's squared speed.
    float speed() const;
    float sqrVelMag() const;
    int wheelCount() const;
    // A wheel's world pose after the last step (spin and steering included), and whether it touched ground.
    Vector3 wheelPosition(int i) const;
    Quaternion wheelRotation(int i) const;
    bool wheelGrounded(int i) const;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    friend class physics_internal::VehicleAction;
    Rigidbody* body() const;
    physics_internal::BodyEntry* bodyEntry() const;  // null while the body is out of the world
    physics_internal::VehicleAction* action_ = nullptr;  // owned; in its world's actions while set
};

}  // namespace engine
