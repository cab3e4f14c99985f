// A gun with no projectiles: each shot event burns, from the owner's peer, the first thing
// within attackDist of each muzzle; the flame shows on every peer.
#pragma once
#include "game/weapons/BaseWeaponScript.h"

namespace game {

class FlameThrowerGun : public BaseWeaponScript {
    ENGINE_COMPONENT(FlameThrowerGun, BaseWeaponScript)

    engine::Ref<engine::ParticleSystem> fireFlameAttack;
    engine::Ref<engine::ParticleSystem> fireFlameIdle;
    float attackDist = 5;

    void PushBullet() override;
    void StopShooting() override;
};

}  // namespace game
