/*
 * Registers the sphere's fields and copies centre and radius into a ColliderShape as they are,
 * without applying object scale.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

ENGINE_REGISTER(SphereCollider) {
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius).Range(0, 100000);
}

ColliderShape SphereCollider::Describe() const {
    ColliderShape s;
    s.type = ShapeType::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace engine
