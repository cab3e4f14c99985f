/*
 * Goes through the hits of a RaycastAll in the order given and copies out the first whose collider
 * is not on or under ignoreUnder. That is the nearest one only while RaycastAll sorts by distance.
 * When it returns false, hit is left untouched.
 */
#include "game/cameras/AimCast.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace game {

bool AimCast::Cast(const engine::Ray& ray, float maxDistance, engine::LayerMask mask,
                   engine::QueryTriggerInteraction triggers, const engine::Transform* ignoreUnder,
                   engine::RaycastHit& hit) {
    for (const engine::RaycastHit& h : engine::Physics::RaycastAll(ray, maxDistance, mask, triggers)) {
        const engine::Transform* t = h.collider ? h.collider->transform() : nullptr;
        // A null ignoreUnder filters nothing, and a hit without a collider is accepted.
        if (ignoreUnder && t && (t == ignoreUnder || t->IsChildOf(ignoreUnder))) continue;
        hit = h;
        return true;
    }
    return false;
}

}  // namespace game
