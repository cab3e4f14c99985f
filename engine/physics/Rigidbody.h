// A body the simulation moves. Dynamic bodies drive their transform after each fixed
// step; kinematic bodies follow their transform (or MovePosition/MoveRotation) and push
// dynamic bodies out of the way. The colliders on its object and its children (down to
// the next Rigidbody) make up its shape. Field changes take effect at the next fixed
// step or the next call of a method below, whichever comes first.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsEnums.h"

namespace engine {

namespace physics_internal {
struct BodyEntry;
class WorldImpl;
}  // namespace physics_internal

class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody, Component)

    ~Rigidbody() override;

    float mass = 1;             // kilograms
    float drag = 0;             // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // When set, the centre of mass is the volume-weighted centre of the colliders; else `centerOfMass`.
    bool automaticCenterOfMass = true;
    Vector3 centerOfMass;  // in the object's local space
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vector3 w);
    bool freezeRotation() const { return HasAny(constraints, RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool freeze);
    // Sets `centerOfMass` and switches the automatic centre off.
    void SetCenterOfMass(Vector3 local);
    Vector3 worldCenterOfMass() const;

    // The body's pose in the simulation (equal to the transform after each step).
    Vector3 position() const;
    Quaternion rotation() const;
    // Kinematic: moves there during the next step, pushing what is in the way. Dynamic: teleports.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // A push away from `position` that falls off linearly to zero at `radius`.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // Sleeping bodies are not simulated until something touches them or they are woken.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Joins the physics world with the colliders below it (each time its object becomes active).
    void OnEnable() override;
    // Leaves it; its colliders become static (or join a body further up).
    void OnDisable() override;

private:
    friend class physics_internal::WorldImpl;
    friend class WheeledVehicle;
    physics_internal::BodyEntry* Entry() const;  // after applying field changes; null outside the world
    physics_internal::BodyEntry* entry_ = nullptr;
};

}  // namespace engine
