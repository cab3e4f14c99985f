/*
 * Registers the capsule's fields, declaring 0 to 2 as the range of the axis, and describes its
 * shape through the helper shared with CharacterController.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

ENGINE_REGISTER(CapsuleCollider) {
    t.Field("center", &CapsuleCollider::center);
    t.Field("radius", &CapsuleCollider::radius).Range(0, 100000);
    t.Field("height", &CapsuleCollider::height).Range(0, 100000);
    t.Field("direction", &CapsuleCollider::direction).Range(0, 2);
}

ColliderShape CapsuleCollider::Describe() const {
    return ColliderShape::Capsule(center, radius, height, direction);
}

}  // namespace engine
