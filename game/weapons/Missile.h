// Explosive projectiles: the missile (rocket launchers, vehicle guns) hurts only what it hits;
// the launcher shell flies a physics arc and bursts at its first collision.
#pragma once
#include "game/weapons/BaseBulletScript.h"

namespace engine {
struct Collision;
}

namespace game {

class Missile : public BaseBulletScript {
    ENGINE_COMPONENT(Missile, BaseBulletScript)

    float damageRadius = 5;  // kept in the record; a missile hurts only what it hits

    void OnTriggerEnter(engine::Collider* other) override;
    void ShowBulletBoom() override;
    virtual void DamageInRadius() {}

protected:
    // A contact the missile flies through: triggers and its shooter's own colliders.
    bool PassesThrough(engine::Collider* other) const;
};

class GrenadeBullet : public Missile {
    ENGINE_COMPONENT(GrenadeBullet, Missile)

    bool explodeOnContact = false;

    void OnSpawn() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider*) override {}
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
