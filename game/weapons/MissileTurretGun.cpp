/*
 * Aims a vehicle's turret and fires its guns. On the driver's peer Update turns the turret toward
 * the camera's aim point, PushBullet checks the ammunition, PushBulletEvent picks the barrels and
 * CreateSyncBullet relays each shell's pose. On the other peers AimPoint is false, so their
 * turrets turn only when ShootFromRPC brings such a pose.
 */
#include "game/weapons/MissileTurretGun.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "game/weapons/IShootable.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(MissileTurretGun) {
    t.Field("gunInfoOverrided", &MissileTurretGun::gunInfoOverrided);
    t.Field("useCamRaycastedBulletPoint", &MissileTurretGun::useCamRaycastedBulletPoint);
    t.Field("turret", &MissileTurretGun::turret);
    t.Field("turretTurnSpeed", &MissileTurretGun::turretTurnSpeed).Range(0, 3600);
}
ENGINE_REGISTER(TankGun) {}

void MissileTurretGun::Awake() {
    mounted_ = true;
    SyncShootGun::Awake();
    // Set after the base Awake, so that this record replaces whatever the base class chose.
    gunInfo_ = &gunInfoOverrided;
    bulletType = gunInfoOverrided.bulletType;
}

bool MissileTurretGun::AimPoint(engine::Vector3& point) const {
    const auto& query = CamLookBulletPoint.get();
    if (!query || !parentView || !IsOurs()) return false;
    return query(parentView->transform(), point);
}

// The direction is taken into the hull's frame so that the yaw does not change with the vehicle's
// heading. x comes first in atan2 because yaw 0 is +z: local (1, 0, 0) gives 90, (0, 0, -1) gives
// 180.
float MissileTurretGun::YawFacing(engine::Vector3 dir) const {
    engine::Transform* t = turret.get();
    engine::Transform* hull = t ? t->parent() : nullptr;
    const engine::Vector3 local = hull ? hull->InverseTransformDirection(dir) : dir;
    return std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg;
}

float MissileTurretGun::turretYaw() const {
    engine::Transform* t = turret.get();
    // Brings the angle into the signed range: a local y of 270 reads as -90.
    return t ? engine::Mathf::DeltaAngle(0, t->localEulerAngles().y) : 0.0f;
}

// The driver's peer turns the turret toward the aim at its own pace.
void MissileTurretGun::Update() {
    SyncShootGun::Update();
    engine::Transform* t = turret.get();
    engine::Vector3 aim;
    if (!t || !AimPoint(aim)) return;
    const engine::Vector3 dir = aim - t->position();
    // An aim point less than 0.01 units away horizontally is straight above or below and has no
    // yaw, so the turret holds still.
    if (dir.x * dir.x + dir.z * dir.z < 1e-4f) return;
    // Takes the shorter way round; at 90 degrees a second a frame of 0.02 s turns it by at most
    // 1.8 degrees.
    const float yaw = engine::Mathf::MoveTowardsAngle(turretYaw(), YawFacing(dir), turretTurnSpeed * engine::Time::deltaTime());
    t->SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0));
}

void MissileTurretGun::ShootFromRPC(engine::Vector3 pos, engine::Vector3 rot, float timeSinceGameStart) {
    SyncShootGun::ShootFromRPC(pos, rot, timeSinceGameStart);
    // The owner is left out because Update turns its turret at a limited speed, and a snap here
    // would make it jump.
    if (engine::Transform* t = turret.get(); t && !IsOurs())
        t->SetLocalRotation(engine::Quaternion::Euler(0, YawFacing(engine::Quaternion::Euler(rot) * engine::Vector3{0, 0, 1}), 0));
}

void MissileTurretGun::PushBullet() {
    if (!IsOurs() || isReloading) return;
    if (ammo_ <= 0) {
        // "ReloadR" on the vehicle's view reloads the gun on every peer.
        Reload();
        return;
    }
    PushBulletEvent();
}

void MissileTurretGun::PushBulletEvent() {
    if (!IsOurs() || bulletPivots.empty()) return;
    const int n = static_cast<int>(bulletPivots.size());
    switch (shootType) {
        case ShootType::SingleOne:
            --ammo_;
            CreateSyncBullet(0);
            break;
        case ShootType::ByQueue:
            --ammo_;
            // The barrels take turns: with three pivots and four shots already fired, 4 % 3 picks
            // pivot 1.
            CreateSyncBullet(shootedBulletsCount % n);
            break;
        case ShootType::AllAtOne:
            for (int i = 0; i < n; ++i) {
                --ammo_;
                CreateSyncBullet(i);
            }
            break;
    }
}

void MissileTurretGun::CreateSyncBullet(int pivotIndex) {
    engine::Transform* pivot = bulletPivots[static_cast<std::size_t>(pivotIndex)].get();
    if (!pivot) return;
    engine::Vector3 euler = pivot->eulerAngles();
    engine::Vector3 aim;
    if (useCamRaycastedBulletPoint && AimPoint(aim)) {
        const engine::Vector3 d = aim - pivot->position();
        if (d.sqrMagnitude() > 1e-6f) euler = engine::Quaternion::LookRotation(d, {0, 1, 0}).eulerAngles();
    }
    // Without a relay the shell is made on this peer alone.
    if (shootRPCDelegate) shootRPCDelegate->PushBulletForRPC(pivot->position(), euler, 0);
    else ShootFromRPC(pivot->position(), euler, 0);
    ++shootedBulletsCount;
}

}  // namespace game
