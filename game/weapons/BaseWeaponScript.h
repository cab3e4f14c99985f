// The base of every gun the character holds: what the character motor asks of it when
// shooting starts and stops. The gun kinds and their firing cycles build on it.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

namespace game {

class BaseWeaponScript : public engine::Behaviour {
    ENGINE_COMPONENT(BaseWeaponScript, engine::Behaviour)

    float shootDuration = 0.1f;  // shortest time between two starts of shooting
    bool isReloading = false;
    float animIndex = 0;                  // the character animator's "WeaponIndex" for this gun
    bool isLoopShooting = false;          // the attack animation loops while the button is held
    bool hasShootCycle = false;           // the attack animation ends its own cycle
    bool continueSootAfterReload = true;  // resume shooting after a reload if still held

    // The character entered its shooting state on this peer.
    virtual void StartShooting() {}
    virtual void StopShooting() {}
    // One shot event of the attack animation.
    virtual void PushBullet() {}
    // The character began a grenade throw.
    virtual void OnPlyerThrowGrenade() {}
    // The reload began on this peer ("ReloadR"): the gun stops shooting.
    virtual void OnReload() { StopShooting(); }
    // The reload animation ended.
    virtual void OnReloadFinished() { isReloading = false; }
    // The reload animation's sound cue.
    virtual void PlayReloadSound() {}
    // On the other peers: one shot, or one throw, of the owner's copy of this gun.
    virtual void ShootFromRPC(engine::Vector3 pos, engine::Vector3 rot, float timeSinceGameStart) {}
    virtual void ThrowFromRPC(engine::Vector3 pos, engine::Vector3 rot, float strength) {}
};

}  // namespace game
