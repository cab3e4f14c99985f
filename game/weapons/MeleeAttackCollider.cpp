/*
 * Hands each trigger contact to its melee weapon, which handles the hit.
 */
#include "game/weapons/MeleeAttackCollider.h"

#include "engine/physics/Collider.h"

namespace game {

ENGINE_REGISTER(MeleeAttackCollider) { t.Field("melee", &MeleeAttackCollider::melee); }

void MeleeAttackCollider::Awake() {
    // A weapon assigned beforehand is kept; otherwise the parents are searched.
    if (!melee) melee = GetComponentInParent<BaseMeleeWeapon>();
}

void MeleeAttackCollider::OnTriggerEnter(engine::Collider* other) {
    if (melee) melee->OnAttackContact(other);
}

}  // namespace game
