// The guns mounted on vehicles. The vehicle starts and stops them on every peer; only the
// driver's peer fires: each shot's muzzle pose goes out through the vehicle's relay
// (`shootRPCDelegate`) and every peer makes the projectile there, the driver's copy being the
// one that deals damage. Their record is their own template's, not the shop's.
#pragma once
#include "game/weapons/SyncShootGun.h"

namespace game {

class MissileTurretGun : public SyncShootGun {
    ENGINE_COMPONENT(MissileTurretGun, SyncShootGun)

    GunInfo gunInfoOverrided;

    void Awake() override;
    void PushBulletEvent() override;
    // The timed attack's shot: the driver's peer fires, the copies wait for the relay.
    void PushBullet() override;
    void CreateSyncBullet(int pivotIndex);
};

class TankGun : public MissileTurretGun {
    ENGINE_COMPONENT(TankGun, MissileTurretGun)
};

}  // namespace game
