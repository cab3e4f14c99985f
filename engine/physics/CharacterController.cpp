/*
 * Moves an upright capsule on request. Move hands the motion to the physics world's
 * implementation, and SimpleMove builds on it by turning a speed into one frame's motion and
 * adding a fall speed kept between calls.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

ENGINE_REGISTER(CharacterController) {
    t.Field("height", &CharacterController::height).Range(0, 1000);
    t.Field("radius", &CharacterController::radius).Range(0, 1000);
    t.Field("center", &CharacterController::center);
    t.Field("stepOffset", &CharacterController::stepOffset).Range(0, 1000);
    t.Field("slopeLimit", &CharacterController::slopeLimit).Range(0, 180);
    t.Field("skinWidth", &CharacterController::skinWidth).Range(0.0001, 10);
    t.Field("minMoveDistance", &CharacterController::minMoveDistance).Range(0, 10);
}

ColliderShape CharacterController::Describe() const {
    return ColliderShape::Capsule(center, radius, height, 1);
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    PhysicsWorld* pw = world().GetSystem<PhysicsWorld>();
    // A disabled controller, or a world without physics, does not move and reports no contact.
    if (!pw || !isActiveAndEnabled()) return CollisionFlags::None;
    return pw->impl().MoveController(*this, motion);
}

bool CharacterController::SimpleMove(Vector3 speed) {
    const float dt = Time::deltaTime();
    const float g = Physics::gravity().y;
    // Standing: just enough downward motion to stay on the ground.
    fallSpeed_ = isGrounded ? g * dt : fallSpeed_ + g * dt;
    // Gravity enters as speed, then as distance: at -10 and a 0.1 s frame, a standing controller
    // gets speed -1 and moves down 0.1.
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (isGrounded) fallSpeed_ = 0;
    return isGrounded;
}

}  // namespace engine
