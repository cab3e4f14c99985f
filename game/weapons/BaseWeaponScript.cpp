/*
 * Runs a gun from trigger to bullet. StartShooting arms a timed attack that Update turns into
 * PushBullet calls, unless the carrier's animations drive the shots; PushBullet checks the
 * magazine, plays the shot and has CreateBullet take a projectile from the pool. The same code
 * runs on the owner's peer and on the copies, and IsOurs tells them apart: only the owner spends
 * ammo here, updates the HUD and sends the reload to the room. A pending reload is a deadline in
 * reloadEndsAt_, negative when there is none, and OnReloadFinished refills the magazine.
 */
#include "game/weapons/BaseWeaponScript.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/RandomSeeds.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/DataModel.h"
#include "game/data/ShopItem.h"
#include "game/weapons/BaseBulletScript.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/weapons/WeaponsMatch.h"
#include "game/weapons/WeaponsPoolManager.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

ENGINE_REGISTER(BaseWeaponScript) {
    t.Field("weaponClass", &BaseWeaponScript::weaponClass);
    t.Field("weaponMenuCategory", &BaseWeaponScript::weaponMenuCategory);
    t.Field("bulletType", &BaseWeaponScript::bulletType);
    t.Field("shootBtnMode", &BaseWeaponScript::shootBtnMode);
    t.Field("bulletPivots", &BaseWeaponScript::bulletPivots);
    t.Field("shootType", &BaseWeaponScript::shootType);
    t.Field("showCrosshair", &BaseWeaponScript::showCrosshair);
    t.Field("hasSniperMode", &BaseWeaponScript::hasSniperMode);
    t.Field("animIndex", &BaseWeaponScript::animIndex).Range(0, 100);
    t.Field("shootDuration", &BaseWeaponScript::shootDuration).Range(0, 60);
    t.Field("pivotShoulderLengthFPS", &BaseWeaponScript::pivotShoulderLengthFPS).Range(-10, 10);
    t.Field("MAX_AMMO", &BaseWeaponScript::MAX_AMMO).Range(1, 10000);
    t.Field("findedAmmoBonusCount", &BaseWeaponScript::findedAmmoBonusCount).Range(0, 10000);
    t.Field("shootSound", &BaseWeaponScript::shootSound);
    t.Field("shootClip", &BaseWeaponScript::shootClip);
    t.Field("dryFireClip", &BaseWeaponScript::dryFireClip);
    t.Field("reloadSound", &BaseWeaponScript::reloadSound);
    t.Field("isLoopSound", &BaseWeaponScript::isLoopSound);
    t.Field("isLoopShooting", &BaseWeaponScript::isLoopShooting);
    t.Field("hasShootCycle", &BaseWeaponScript::hasShootCycle);
    t.Field("animator", &BaseWeaponScript::animator);
    t.Field("muzzleFlash", &BaseWeaponScript::muzzleFlash);
    t.Field("muzzleFlashes", &BaseWeaponScript::muzzleFlashes);
    t.Field("fpsCameraPivot", &BaseWeaponScript::fpsCameraPivot);
    t.Field("hasFpsViewPose", &BaseWeaponScript::hasFpsViewPose);
    t.Field("fpsViewPosition", &BaseWeaponScript::fpsViewPosition);
    t.Field("fpsViewRotation", &BaseWeaponScript::fpsViewRotation);
    t.Field("continueSootAfterReload", &BaseWeaponScript::continueSootAfterReload);
    t.Field("shotInterval", &BaseWeaponScript::shotInterval).Range(0.01, 60);
    t.Field("reloadTime", &BaseWeaponScript::reloadTime).Range(0, 60);
}
ENGINE_REGISTER(SniperRifle) {}

// Looks the catalogue record up on first use and keeps it. While the data model, the shop item or
// the record is missing it returns null and tries again on the next call. The first success also
// overwrites bulletType and the shop item's price, icon and free flag with the record's values.
GunInfo* BaseWeaponScript::gunInfo() {
    if (gunInfo_) return gunInfo_;
    DataModel* data = DataModel::instance;
    ShopItem* item = GetComponent<ShopItem>();
    if (!data || !item) return nullptr;
    gunInfo_ = data->GetGunConfig(item->id);
    if (!gunInfo_) return nullptr;
    gunInfo_->myShopItem = item;
    bulletType = gunInfo_->bulletType;
    item->price = gunInfo_->price;
    item->icon = gunInfo_->gunIcon;
    item->isFreeGood = gunInfo_->isFreeItem;
    return gunInfo_;
}

float BaseWeaponScript::damage() {
    GunInfo* info = gunInfo();
    return info ? info->damage() : 0.0f;
}

int BaseWeaponScript::parentViewID() const { return parentView ? parentView->ViewId() : 0; }

std::string BaseWeaponScript::gunId() const {
    ShopItem* item = GetComponent<ShopItem>();
    return item ? item->id : std::string();
}

ShopItem* BaseWeaponScript::myShopItem() {
    GunInfo* info = gunInfo();
    return info ? info->myShopItem.get() : nullptr;
}

PlayerWeaponManager* BaseWeaponScript::weaponManager() const { return manager_.get(); }

bool BaseWeaponScript::IsOurs() const { return parentView && parentView->isMine(); }

void BaseWeaponScript::Awake() {
    manager_ = GetComponentInParent<PlayerWeaponManager>();
    // A view that was assigned beforehand is kept; otherwise the nearest one above the gun is the
    // carrier's. Without a view IsOurs is false and the gun behaves as a copy.
    if (!parentView) parentView = GetComponentInParent<netservice::NetworkView>();
    ammo_ = MAX_AMMO;
}

void BaseWeaponScript::Start() { StartRoutine(FirstFrame()); }

engine::Routine BaseWeaponScript::FirstFrame() {
    if (!parentView) co_return;
    if (IsOurs()) ShowOnHud();
    if (!shootSound) shootSound = GetComponent<engine::AudioSource>();
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!WeaponsMatch::running.get()) co_return;
    RefreshAmmoDisplay();
    if (shootSound) shootSound->loop = isLoopSound;
}

void BaseWeaponScript::OnEnable() {
    // A gun switched off in the middle of a reload comes back with none pending and with the ammo
    // it had, because only a finished reload refills it.
    isReloading = false;
    reloadEndsAt_ = -1;
    if (!IsOurs()) return;
    gunInfo();  // the icon display needs the record
    RefreshAmmoDisplay();
    ShowOnHud();
}

void BaseWeaponScript::OnDisable() {
    if (shootSound) shootSound->Stop();
    // Otherwise the attack would go on by itself when the gun is enabled again.
    timedAttack_ = false;
}

// A bot's gun can be ours too, as its view may belong to this peer, so ownership alone is not
// enough to claim the HUD.
bool BaseWeaponScript::OnLocalHud() const { return IsOurs() && !mounted_ && !(manager_ && manager_->botDriven); }

void BaseWeaponScript::ShowOnHud() {
    if (OnLocalHud()) WeaponsMatch::GunShown->Raise(this);
}

void BaseWeaponScript::RefreshAmmoDisplay() {
    if (OnLocalHud()) WeaponsMatch::AmmoShown->Raise(this);
}

bool BaseWeaponScript::AnimationDriven() const { return manager_ && manager_->animationDriven; }

void BaseWeaponScript::Update() {
    const float now = engine::Time::time();
    // The reload is settled before the shot: if OnReloadFinished starts the attack again, its
    // first shot is due at once and goes out in this same frame.
    if (reloadEndsAt_ >= 0 && now >= reloadEndsAt_) {
        reloadEndsAt_ = -1;
        OnReloadFinished();
    }
    if (timedAttack_ && now >= nextShotAt_ && !AnimationDriven()) {
        // The next shot counts from now, so a slow frame is not made up for: with an interval of
        // 0.1 s, a frame of 0.25 s gives one shot, not two.
        nextShotAt_ = now + shotInterval;
        if (!isLoopShooting) timedAttack_ = false;  // one shot a start
        PushBullet();
    }
}

void BaseWeaponScript::PlayFlashes(bool play) {
    if (muzzleFlash) play ? muzzleFlash->Play() : muzzleFlash->Stop();
    for (auto& f : muzzleFlashes)
        if (f) play ? f->Play() : f->Stop();
}

void BaseWeaponScript::StartShooting() {
    if (shootSound) {
        shootSound->loop = isLoopSound;
        // A looping sound and its flashes start here once and run until StopShooting; an empty gun
        // starts neither.
        if (isLoopSound && ammo_ > 0) {
            if (!shootClip.empty()) shootSound->clip = shootClip;
            shootSound->Play();
            PlayFlashes(true);
        }
    }
    if (animator && ammo_ > 0) {
        animator->SetBool("Shoot", true);
        animator->Play("Shoot");
    }
    // A start during a running attack leaves the planned shot time alone, so repeated calls do not
    // make the gun fire faster.
    if (!AnimationDriven() && !timedAttack_) {
        timedAttack_ = true;
        nextShotAt_ = engine::Time::time();
    }
}

void BaseWeaponScript::StopShooting() {
    isShooting = false;
    timedAttack_ = false;
    // Only a loop has to be cut; the sound of a single shot rings out.
    if (shootSound && isLoopSound) shootSound->Stop();
    if (animator) animator->SetBool("Shoot", false);
    PlayFlashes(false);
}

void BaseWeaponScript::PlayShotSound() {
    // The loop is already playing since StartShooting, so a shot only notes its time.
    if (isLoopSound) {
        shootStartTime = engine::Time::time();
        return;
    }
    if (isLoopShooting && muzzleFlash) muzzleFlash->Play();
    else if (!isLoopShooting) PlayFlashes(true);
    if (shootSound && !shootClip.empty()) shootSound->PlayOneShot(shootClip);
}

void BaseWeaponScript::PushBullet() {
    // An empty magazine turns the shot into a reload, while a count below 0 gives only the dry
    // click.
    if (ammo_ == 0) {
        Reload();
        return;
    }
    if (ammo_ < 0) {
        DryFire();
        return;
    }
    if (!CopyShotAllowed()) return;
    PlayShotSound();
    const int pivots = static_cast<int>(bulletPivots.size());
    if (pivots > 0) {
        switch (shootType) {
            case ShootType::SingleOne: CreateBullet(0); break;
            case ShootType::AllAtOne:
                for (int i = 0; i < pivots; ++i) CreateBullet(i);
                break;
            // CreateBullet raises the count, so the barrels take turns: with three pivots, counts
            // 0, 1, 2, 3 use pivots 0, 1, 2, 0.
            case ShootType::ByQueue: CreateBullet(shootedBulletsCount % pivots); break;
        }
    }
    // A copy's count does not go down here, so it does not start reloads by shooting; it waits for
    // the owner's ReloadR.
    if (IsOurs()) {
        --ammo_;
        RefreshAmmoDisplay();
    }
}

bool BaseWeaponScript::CopyShotAllowed() {
    if (IsOurs()) return true;
    // Copies may draw shots at the gun's own rate plus a burst allowance: an interval of 0.1 s
    // allows 10 a second. The floor of 0.01 prevents a division by zero and caps the rate at 100.
    copyShots_.SetRate(1.0f / std::max(shotInterval, 0.01f), CopyShotBurst);
    if (copyShots_.Take(engine::Time::time())) return true;
    // Warns at the first dropped shot only, or a flood of shots would flood the log as well.
    if (droppedCopyShots_++ == 0)
        engine::Log::Warning("gun \"", gunId(), "\" of view ", parentViewID(), ": its owner sends shots faster than it fires;",
                             " the rest are not drawn");
    return false;
}

void BaseWeaponScript::DryFire() {
    if (!shootSound) return;
    // When something is still playing, this call only silences it; the click comes from a call
    // that finds the source quiet.
    const bool playing = shootSound->isPlaying();
    shootSound->Stop();
    if (!playing && !dryFireClip.empty()) shootSound->PlayOneShot(dryFireClip);
}

void BaseWeaponScript::CreateBullet(int pivotIndex) {
    engine::Transform* pivot = bulletPivots[static_cast<std::size_t>(pivotIndex)].get();
    if (!pivot) return;
    isShooting = true;
    ++shootedBulletsCount;
    bulletPivot = pivot;
    const bool ours = IsOurs();
    Vector3 dir = pivot->forward();
    // The muzzle sits beside the line of sight, so the bullet is turned towards the aimed point:
    // the manager's own target for our gun, the queried aim for a copy. With no manager, or no
    // query on a copy, it leaves along the pivot's forward axis.
    if (manager_ && (ours || manager_->copyAimQuery)) {
        const Vector3 target = ours ? manager_->bulletTargetPoint : manager_->copyAimQuery();
        const Vector3 toTarget = target - pivot->position();
        // A target closer than 0.001 units gives no usable direction, so the pivot's forward
        // stays.
        if (toTarget.sqrMagnitude() > 1e-6f) dir = toTarget;
    }
    rot = Quaternion::LookRotation(dir);
    WeaponsPoolManager* pool = WeaponsPoolManager::instance;
    if (!pool) return;
    // Must come before the pool call, because the first lookup may change bulletType, which
    // chooses the projectile.
    GunInfo* info = gunInfo();
    BaseBulletScript* b = pool->Shoot(bulletType, pivot->position(), rot, parentViewID(), ours);
    currentBullet = b;
    if (!b) return;
    const Vector3 spread = info ? info->errorDelta : Vector3::zero();
    // Seeded at the first shot, so that guns coming and going draw no seeds the match's own
    // random sources (spawn points, names) would otherwise get.
    if (!randomSeeded_) {
        random_.seed(engine::RandomSeeds::Next());
        randomSeeded_ = true;
    }
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const float r1 = u(random_), r2 = u(random_);
    Vector3 e = b->transform()->localEulerAngles();
    // The spread is the full width, centred on the aim: a spread.x of 2 shifts the angle by -1 up
    // to 1. Roll is left as it is.
    locAngles = {e.x + spread.x * (r1 - 0.5f), e.y + spread.y * (r2 - 0.5f), e.z};
    b->transform()->SetLocalEulerAngles(locAngles);
    // Stays last: a ray projectile casts for its hit when it is given its damage, so its rotation
    // must be final by then. Without a record the damage is 0.
    b->SetDamage(info ? info->damage() : 0.0f);
}

// Places the projectile exactly as the call describes it, with no aiming or spread of its own. It
// takes no ammo either; the owner only has its display refreshed.
void BaseWeaponScript::ShootFromRPC(Vector3 pos, Vector3 euler, float) {
    WeaponsPoolManager* pool = WeaponsPoolManager::instance;
    BaseBulletScript* b = pool ? pool->Shoot(bulletType, pos, Quaternion::Euler(euler), parentViewID(), IsOurs()) : nullptr;
    currentBullet = b;
    if (shootSound && !shootSound->isPlaying()) shootSound->Play();
    if (b) b->SetDamage(damage());
    if (IsOurs()) RefreshAmmoDisplay();
}

bool BaseWeaponScript::OnFindAmmo() {
    // The bonus goes straight into the magazine and may pass MAX_AMMO: 25 left and a bonus of 10
    // make 35 where MAX_AMMO is 30.
    ammo_ += findedAmmoBonusCount;
    RefreshAmmoDisplay();
    return true;
}

void BaseWeaponScript::OnPlyerThrowGrenade() {
    if (shootSound) shootSound->Stop();
    isReloading = false;
    // Without a deadline Update never refills the gun, so ammo_ stays as it was; a later shot at 0
    // begins a new reload.
    reloadEndsAt_ = -1;  // the throw abandons the reload
}

void BaseWeaponScript::Reload() {
    if (ammo_ == MAX_AMMO) return;
    isReloading = true;
    if (IsOurs() && parentView) {
        netservice::Network* net = netservice::Network::Current();
        // The call goes to everyone in the room, so the owner and the copies reload through the
        // same handler. Without a room that handler is called directly, or OnReload when no
        // manager carries the gun.
        if (net && net->inRoom()) parentView->RPC("ReloadR", netservice::RpcTarget::All);
        else if (manager_) manager_->ReloadR();  // no room: this peer is all there is
        else OnReload();                          // a vehicle's gun, with no room
    }
    PlayReloadSound();
    RefreshAmmoDisplay();
}

void BaseWeaponScript::OnReload() {
    StopShooting();
    // An animation-driven gun gets no deadline here; its reload ends through EndReloadBy or a
    // direct OnReloadFinished.
    if (!AnimationDriven()) reloadEndsAt_ = engine::Time::time() + reloadTime;
}

// Replaces any earlier deadline with one counted from now, and does nothing when no reload is
// running.
void BaseWeaponScript::EndReloadBy(float seconds) {
    if (isReloading) reloadEndsAt_ = engine::Time::time() + seconds;
}

void BaseWeaponScript::OnReloadFinished() {
    isReloading = false;
    reloadEndsAt_ = -1;
    ammo_ = MAX_AMMO;
    RefreshAmmoDisplay();
    // Comes after the refill, since StartShooting shows the attack only with ammo above 0. An
    // attack still held when the reload ends goes on without a new press, if the gun allows it.
    if (manager_ && manager_->IsInAttackMode() && continueSootAfterReload) StartShooting();
}

void BaseWeaponScript::ResetAmmoCount() {
    ammo_ = MAX_AMMO;
    RefreshAmmoDisplay();
}

void BaseWeaponScript::PlayReloadSound() {
    if (shootSound && !reloadSound.empty()) shootSound->PlayOneShot(reloadSound);
}

}  // namespace game
