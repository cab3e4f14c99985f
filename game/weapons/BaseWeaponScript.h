// The base of every gun the character holds: what the character motor asks of it when
// shooting starts and stops. The gun kinds and their firing cycles build on it.
#pragma once
#include "engine/core/Behaviour.h"

namespace game {

class BaseWeaponScript : public engine::Behaviour {
    ENGINE_COMPONENT(BaseWeaponScript, engine::Behaviour)

    float shootDuration = 0.1f;  // shortest time between two starts of shooting
    bool isReloading = false;

    // The character entered its shooting state on this peer.
    virtual void StartShooting() {}
    virtual void StopShooting() {}
    // One shot event of the attack animation.
    virtual void PushBullet() {}
    // The character began a grenade throw.
    virtual void OnPlyerThrowGrenade() {}
};

}  // namespace game
