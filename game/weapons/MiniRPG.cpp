/*
 * Fires a rocket from the first pivot toward the point the cameras write, and keeps the rocket
 * shown in the barrel in step with the ammunition. PushBullet spends the round and relays the
 * muzzle pose, and ShootFromRPC makes the shot from it. ShowLoaded runs last in each override,
 * after the base class has done its part.
 */
#include "game/weapons/MiniRPG.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Quaternion.h"
#include "game/weapons/PlayerWeaponManager.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

ENGINE_REGISTER(MiniRPG) { t.Field("missileInBarrel", &MiniRPG::missileInBarrel); }

void MiniRPG::ShowLoaded() {
    if (missileInBarrel) missileInBarrel->SetActive(ammo_ > 0);
}

// A gun that was put away loaded shows its rocket when taken out again.
void MiniRPG::OnEnable() {
    SyncShootGun::OnEnable();
    ShowLoaded();
}

void MiniRPG::PushBullet() {
    if (ammo_ == 0) {
        Reload();
        if (shootSound) shootSound->Stop();
        return;
    }
    engine::Transform* pivot = FirstPivot();
    if (!IsOurs() || !pivot) return;
    // Spent before the relay: outside a room the relay runs ShootFromRPC at once, and ShowLoaded
    // there must already see the lower count.
    --ammo_;
    isShooting = true;
    Vector3 dir = pivot->forward();
    if (PlayerWeaponManager* m = weaponManager()) {
        const Vector3 toTarget = m->bulletTargetPoint - pivot->position();
        // A target within 0.001 units of the muzzle gives no usable direction, so the barrel's own
        // stays.
        if (toTarget.sqrMagnitude() > 1e-6f) dir = toTarget;
    }
    RelayShot(pivot->position(), Quaternion::LookRotation(dir).eulerAngles());
}

void MiniRPG::ShootFromRPC(Vector3 pos, Vector3 rot, float timeSinceGameStart) {
    SyncShootGun::ShootFromRPC(pos, rot, timeSinceGameStart);
    PlayShotSound();
    ShowLoaded();
}

// The reload puts a rocket back into the barrel.
void MiniRPG::OnReloadFinished() {
    SyncShootGun::OnReloadFinished();
    ShowLoaded();
}

}  // namespace game
