// The aim rays of the cameras: the nearest hit that is not the local character itself (the
// first-person camera sits inside its own capsule's reach).
#pragma once
#include "engine/core/TagsAndLayers.h"
#include "engine/physics/PhysicsEnums.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Transform;
}

namespace game {

struct AimCast {
    static bool Cast(const engine::Ray& ray, float maxDistance, engine::LayerMask mask,
                     engine::QueryTriggerInteraction triggers, const engine::Transform* ignoreUnder,
                     engine::RaycastHit& hit);
};

}  // namespace game
