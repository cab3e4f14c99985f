// An upright capsule moved by code, not by forces: Move slides along walls and floors,
// climbs steps up to `stepOffset`, refuses slopes steeper than `slopeLimit` and keeps
// `skinWidth` away from what it touches. It blocks rigid bodies without being pushed by
// them and pushes nothing; it starts trigger contacts like any collider.
#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEnums.h"

namespace engine {

class CharacterController : public Collider {
    ENGINE_COMPONENT(CharacterController, Collider)

    float height = 2.0f;
    float radius = 0.5f;
    Vector3 center;            // capsule centre relative to the transform
    float stepOffset = 0.3f;   // highest ledge climbed without jumping
    float slopeLimit = 45.0f;  // degrees; steeper ground is a wall
    float skinWidth = 0.08f;   // gap kept to every surface
    float minMoveDistance = 0.001f;

    // Results of the last Move; read them, do not write them.
    bool isGrounded = false;
    Vector3 velocity;  // actual motion of the last Move divided by the frame time
    CollisionFlags collisionFlags = CollisionFlags::None;

    // Moves by `motion` (world units, not per second) and returns where it touched.
    CollisionFlags Move(Vector3 motion);
    // Moves at `speed` (the vertical part is ignored) for this frame with gravity; returns isGrounded.
    bool SimpleMove(Vector3 speed);

    ColliderShape Describe() const override;

private:
    float fallSpeed_ = 0;  // SimpleMove's own vertical speed
};

}  // namespace engine
