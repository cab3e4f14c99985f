#include "game/weapons/MissileTurretGun.h"

#include "engine/core/Time.h"
#include "game/weapons/IShootable.h"

namespace game {

ENGINE_REGISTER(MissileTurretGun) { t.Field("gunInfoOverrided", &MissileTurretGun::gunInfoOverrided); }
ENGINE_REGISTER(TankGun) {}

void MissileTurretGun::Awake() {
    mounted_ = true;
    SyncShootGun::Awake();
    gunInfo_ = &gunInfoOverrided;
    bulletType = gunInfoOverrided.bulletType;
}

void MissileTurretGun::PushBullet() {
    if (!IsOurs() || isReloading) return;
    if (ammo_ <= 0) {
        // The vehicle's view carries no reload call: the driver's peer, the only one that
        // counts the magazine, reloads on its own.
        isReloading = true;
        StopShooting();
        EndReloadBy(reloadTime);
        PlayReloadSound();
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
    if (shootRPCDelegate) shootRPCDelegate->PushBulletForRPC(pivot->position(), pivot->eulerAngles(), 0);
    else ShootFromRPC(pivot->position(), pivot->eulerAngles(), 0);
    ++shootedBulletsCount;
}

}  // namespace game
