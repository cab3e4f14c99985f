// The missile (rocket launchers, vehicle guns): an explosive projectile that hurts only what it hits.
#pragma once
#include "game/weapons/BaseBulletScript.h"

namespace engine {
struct Collision;
}

namespace game {

class Missile : public BaseBulletScript {
    ENGINE_COMPONENT(Missile, BaseBulletScript)

    float damageRadius = 5;  // kept in the record; a missile hurts only what it hits

    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void ShowBulletBoom() override;
    virtual void DamageInRadius() {}

protected:
    // A contact the missile flies through: triggers and its shooter's own colliders.
    bool PassesThrough(engine::Collider* other) const;
};

}  // namespace game
