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

ENGINE_REGISTER(SyncShootGun) { t.Method("PushBulletEvent", &SyncShootGun::PushBulletEvent); }
ENGINE_REGISTER(MiniRPG) { t.Field("missileInBarrel", &MiniRPG::missileInBarrel); }
ENGINE_REGISTER(GrenadeGun) { t.Field("holdStrength", &GrenadeGun::holdStrength).Range(0, 100); }
ENGINE_REGISTER(ArmGrenadeLauncher) {
    t.Field("grenadeBulletPlaceholder", &ArmGrenadeLauncher::grenadeBulletPlaceholder);
    t.Field("holdStrength", &ArmGrenadeLauncher::holdStrength).Range(0, 100);
}

engine::Transform* SyncShootGun::FirstPivot() const { return bulletPivots.empty() ? nullptr : bulletPivots[0].get(); }

void SyncShootGun::PushBulletEvent() {
    if (!IsOurs() || bulletPivots.empty()) return;
    const int n = static_cast<int>(bulletPivots.size());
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
    if (shootSound && !shootSound->isPlaying()) {
        if (!shootClip.empty()) shootSound->clip = shootClip;
        shootSound->Play();
    }
    WeaponsPoolManager* pool = WeaponsPoolManager::instance;
    BaseGrenade* g = pool ? pool->CreateBullet<BaseGrenade>(bulletType, pos, Quaternion::Euler(euler), parentViewID(), IsOurs())
                          : nullptr;
    if (g) g->parentView = parentView;
    return g;
}

// --- MiniRPG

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
    --ammo_;
    isShooting = true;
    Vector3 dir = pivot->forward();
    if (PlayerWeaponManager* m = weaponManager()) {
        const Vector3 toTarget = m->bulletTargetPoint - pivot->position();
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

// --- GrenadeGun

void GrenadeGun::PushBullet() {
    if (!IsOurs()) return;
    if (ammo_ <= 0) {
        DryFire();
        return;
    }
    if (engine::Transform* pivot = FirstPivot()) RelayThrow(pivot->position(), pivot->eulerAngles(), Strength);
    --ammo_;
    RefreshAmmoDisplay();
}

void GrenadeGun::ThrowFromRPC(Vector3 pos, Vector3 rot, float strength) {
    BaseGrenade* g = TakeGrenade(pos, rot);
    if (!g) return;
    g->explodeOnContact = true;
    g->Throw(strength);
}

// --- ArmGrenadeLauncher

void ArmGrenadeLauncher::ShowLoaded() {
    if (grenadeBulletPlaceholder) grenadeBulletPlaceholder->SetActive(ammo_ > 0);
}

void ArmGrenadeLauncher::OnEnable() {
    SyncShootGun::OnEnable();
    ShowLoaded();
}

void ArmGrenadeLauncher::PushBullet() {
    if (!IsOurs()) return;
    if (ammo_ <= 0) {
        DryFire();
    } else {
        if (engine::Transform* pivot = FirstPivot()) RelayThrow(pivot->position(), pivot->eulerAngles(), ThrowStrength());
        --ammo_;
        RefreshAmmoDisplay();
    }
    ShowLoaded();
    // One grenade a press: the attack ends here even while the button is held.
    PlayerWeaponManager* m = weaponManager();
    if (m && m->stopShooting) m->stopShooting();
    else StopShooting();
}

void ArmGrenadeLauncher::ThrowFromRPC(Vector3 pos, Vector3 rot, float strength) {
    if (BaseGrenade* g = TakeGrenade(pos, rot)) g->Throw(strength);
}

bool ArmGrenadeLauncher::OnFindAmmo() {
    const bool found = SyncShootGun::OnFindAmmo();
    ShowLoaded();
    return found;
}

void ArmGrenadeLauncher::OnReloadFinished() {
    SyncShootGun::OnReloadFinished();
    ShowLoaded();
}

}  // namespace game
