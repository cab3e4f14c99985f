// A sphere collider; a scaled object scales the radius by its largest axis.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider, Collider)

    Vector3 center;
    float radius = 0.5f;

    ColliderShape Describe() const override;
};

}  // namespace engine
