// Base of every collider. A collider joins the object's physics world while it is enabled
// and its object is active: as a static collider, as part of the nearest Rigidbody on its
// object or above it, or (CharacterController) as a moving capsule of its own. Its layer
// is its object's layer. Field changes reach the simulation at the next fixed step (or
// at Physics::SyncTransforms).
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Rigidbody;
namespace physics_internal {
struct ColliderEntry;
class WorldImpl;
}  // namespace physics_internal

class Collider : public Behaviour {
    ENGINE_COMPONENT(Collider, Behaviour)

    ~Collider() override;

    bool isTrigger = false;  // reports OnTriggerEnter/Exit and blocks nothing
    float friction = 0.6f;   // combined with the other side's by multiplication
    float bounciness = 0;    // combined with the other side's by multiplication

    // The body this collider is part of, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the collider; empty at the object's position while it is not in the world.
    Bounds bounds() const;

    // The shape in the object's space, before the object's scale.
    virtual ColliderShape Describe() const = 0;

    // Joins the physics world (each time the collider becomes active and enabled).
    void OnEnable() override;
    // Leaves it; pairs it was touching get their exit calls at once.
    void OnDisable() override;

private:
    friend class physics_internal::WorldImpl;
    physics_internal::ColliderEntry* entry_ = nullptr;
};

}  // namespace engine
