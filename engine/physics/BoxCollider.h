// A box collider: `size` along the object's axes around `center`.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider, Collider)

    Vector3 center;
    Vector3 size = Vector3::one();

    ColliderShape Describe() const override;
};

}  // namespace engine
