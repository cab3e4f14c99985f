// A capsule collider: `height` end to end (at least two radii) along axis `direction`.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider, Collider)

    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 X, 1 Y, 2 Z

    ColliderShape Describe() const override;
};

}  // namespace engine
