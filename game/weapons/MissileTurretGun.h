// The guns mounted on vehicles. The vehicle starts and stops them on every peer; only the
// driver's peer fires: each shot's muzzle pose goes out through the vehicle's relay
// (`shootRPCDelegate`) and every peer makes the projectile there, the driver's copy being the
// one that deals damage. Their record is their own template's, not the shop's.
#pragma once
#include <functional>

#include "engine/core/WorldLocal.h"
#include "game/weapons/SyncShootGun.h"

namespace game {

class MissileTurretGun : public SyncShootGun {
    ENGINE_COMPONENT(MissileTurretGun, SyncShootGun)

    GunInfo gunInfoOverrided;
    // Shells go to the point under the driver's crosshair, not along the muzzle.
    bool useCamRaycastedBulletPoint = false;
    // The part that turns about the hull's up to face that point (none: nothing turns).
    engine::Ref<engine::Transform> turret;
    float turretTurnSpeed = 90;  // degrees a second

    // The point the local driver's camera aims at for the vehicle `carrier`; false when our
    // player does not drive it. The cameras set it (they sit above the weapons).
    static inline engine::WorldLocal<std::function<bool(const engine::Transform* carrier, engine::Vector3& point)>>
        CamLookBulletPoint;

    // The turret's turn about the hull's up, degrees in [-180, 180], 0 ahead.
    float turretYaw() const;

    void Awake() override;
    void Update() override;
    // A copy's turret turns to where each relayed shell was fired.
    void ShootFromRPC(engine::Vector3 pos, engine::Vector3 rot, float timeSinceGameStart) override;
    void PushBulletEvent() override;
    // The timed attack's shot: the driver's peer fires, the copies wait for the relay.
    void PushBullet() override;
    void CreateSyncBullet(int pivotIndex);

private:
    bool AimPoint(engine::Vector3& point) const;
    // The turret's yaw that faces the world direction `dir`.
    float YawFacing(engine::Vector3 dir) const;
};

class TankGun : public MissileTurretGun {
    ENGINE_COMPONENT(TankGun, MissileTurretGun)
};

}  // namespace game
