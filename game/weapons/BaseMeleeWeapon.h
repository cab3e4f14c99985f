// Melee weapons are guns without projectiles: a trigger on a child object is live while the
// character attacks, and every receiver that enters it is hit, from the carrier owner's peer.
#pragma once
#include "game/weapons/BaseWeaponScript.h"

namespace game {

class MeleeAttackCollider;

class BaseMeleeWeapon : public BaseWeaponScript {
    ENGINE_COMPONENT(BaseMeleeWeapon, BaseWeaponScript)

    float damagePerHit = 12;
    engine::Ref<engine::GameObject> meleeAttackCollider;

    void Awake() override;
    void StartShooting() override;
    void StopShooting() override;
    // No projectiles and no magazine: while the attack is timed by the gun (no animation
    // drives it), each shot event is a swing.
    void PushBullet() override;
    // The swing's melee event: the weapon's sound.
    virtual void ApplyDamege();
    // A collider entered the attack trigger.
    void OnAttackContact(engine::Collider* other);
    bool attackLive() const { return meleeAttackCollider && meleeAttackCollider->activeSelf(); }
};

}  // namespace game
