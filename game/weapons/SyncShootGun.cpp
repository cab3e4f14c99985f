/*
 * Turns a gun's shot or throw into a muzzle pose and sends it where the projectile is to be made.
 * PushBulletEvent, on the owner, picks the pivot and spends the round. The pose then goes to the
 * vehicle's relay if there is one, else through RelayShot to the character's manager, or straight
 * to ShootFromRPC for a gun nobody carries.
 */
#include "game/weapons/SyncShootGun.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Quaternion.h"
#include "game/weapons/BaseGrenade.h"
#include "game/weapons/IShootable.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/weapons/WeaponsPoolManager.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

// The method is virtual, so a call by this name reaches the override of a derived gun.
ENGINE_REGISTER(SyncShootGun) { t.Method("PushBulletEvent", &SyncShootGun::PushBulletEvent); }

engine::Transform* SyncShootGun::FirstPivot() const { return bulletPivots.empty() ? nullptr : bulletPivots[0].get(); }

void SyncShootGun::PushBulletEvent() {
    if (!IsOurs() || bulletPivots.empty()) return;
    const int n = static_cast<int>(bulletPivots.size());
    // Only ByQueue rotates the pivots: with two of them and three shots fired, 3 % 2 picks pivot
    // 1. Other types use pivot 0.
    engine::Transform* pivot = bulletPivots[static_cast<std::size_t>(shootType == ShootType::ByQueue ? shootedBulletsCount % n : 0)].get();
    if (!pivot) return;
    --ammo_;
    if (shootRPCDelegate) shootRPCDelegate->PushBulletForRPC(pivot->position(), pivot->eulerAngles(), 0);
    else RelayShot(pivot->position(), pivot->eulerAngles());
    ++shootedBulletsCount;
}

void SyncShootGun::RelayShot(Vector3 pos, Vector3 euler) {
    PlayerWeaponManager* m = weaponManager();
    if (m && m->carriedByCharacter) m->PushBulletForRPC(pos, euler, 0);
    else ShootFromRPC(pos, euler, 0);
}

void SyncShootGun::RelayThrow(Vector3 pos, Vector3 euler, float strength) {
    PlayerWeaponManager* m = weaponManager();
    if (m && m->carriedByCharacter) m->ThrowBulletForRPC(pos, euler, strength);
    else ThrowFromRPC(pos, euler, strength);
}

BaseGrenade* SyncShootGun::TakeGrenade(Vector3 pos, Vector3 euler) {
    // A sound still playing is left to finish, not restarted.
    if (shootSound && !shootSound->isPlaying()) {
        if (!shootClip.empty()) shootSound->clip = shootClip;
        shootSound->Play();
    }
    WeaponsPoolManager* pool = WeaponsPoolManager::instance;
    BaseGrenade* g = pool ? pool->CreateBullet<BaseGrenade>(bulletType, pos, Quaternion::Euler(euler), parentViewID(), IsOurs())
                          : nullptr;
    // The result is null when there is no pool or it gives no grenade, so callers must check it.
    if (g) g->parentView = parentView;
    return g;
}

}  // namespace game
