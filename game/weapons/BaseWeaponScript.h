// The base of every gun: the carrier (the character or a vehicle) decides when shooting starts
// and stops and replicates it; the gun counts its magazine, plays its sounds and flashes, and
// turns each shot event into projectiles from the bullet pool. Only the carrier's owner spends
// ammunition, sends the reload and makes the projectiles that deal damage.
#pragma once
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/RateBudget.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "game/data/GameEnums.h"
#include "game/data/GunInfo.h"

namespace engine {
class Animator;
class AudioSource;
class ParticleSystem;
}  // namespace engine
namespace netservice {
class NetworkView;
}

namespace game {

class BaseBulletScript;
class IShootable;
class PlayerWeaponManager;
class ShopItem;

class BaseWeaponScript : public engine::Behaviour {
    ENGINE_COMPONENT(BaseWeaponScript, engine::Behaviour)

    using GunInfo = game::GunInfo;

    WeaponClass weaponClass = WeaponClass::Gun;
    WeaponMenuCategory weaponMenuCategory = WeaponMenuCategory::Cat1;
    BulletType bulletType = BulletType::SmallBullet;
    ShootBtnMode shootBtnMode = ShootBtnMode::ShootOnDown;
    std::vector<engine::Ref<engine::Transform>> bulletPivots;
    ShootType shootType = ShootType::SingleOne;
    bool showCrosshair = true;
    bool hasSniperMode = false;
    float animIndex = 0;  // the character animator's "WeaponIndex" for this gun
    engine::Ref<netservice::NetworkView> parentView;
    float shootDuration = 0.1f;  // shortest time between two starts of shooting
    float pivotShoulderLengthFPS = 0.65f;
    int MAX_AMMO = 50;
    int findedAmmoBonusCount = 6;
    engine::Ref<engine::AudioSource> shootSound;
    engine::AssetRef shootClip;  // the shot, or the loop of a looping-sound gun
    engine::AssetRef dryFireClip;
    engine::AssetRef reloadSound;
    bool isShooting = false;
    bool isLoopSound = false;
    bool isLoopShooting = false;  // the attack animation loops while the button is held
    bool hasShootCycle = false;   // the attack animation ends its own cycle
    float shootStartTime = 0;
    engine::Ref<engine::Animator> animator;
    IShootable* shootRPCDelegate = nullptr;
    engine::Ref<BaseBulletScript> currentBullet;
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    std::vector<engine::Ref<engine::ParticleSystem>> muzzleFlashes;
    engine::Ref<engine::Transform> fpsCameraPivot;
    // Where the first-person view holds the gun, in the camera's space (x right, y up, z ahead)
    // and its turn there; written per gun by tools/gen_guns.py. Off: the hand holds it.
    bool hasFpsViewPose = false;
    engine::Vector3 fpsViewPosition;
    engine::Vector3 fpsViewRotation;
    bool continueSootAfterReload = true;
    int shootedBulletsCount = 0;
    bool isReloading = false;
    engine::Quaternion rot;
    engine::Ref<engine::Transform> bulletPivot;
    engine::Vector3 locAngles;

    // Until the character's animation raises the shot and reload-end events, the gun keeps
    // that time itself: one shot event every shotInterval while the attack is held (once a
    // start for a gun with a shooting cycle), and the reload ends after reloadTime.
    float shotInterval = 0.1f;
    float reloadTime = 1.5f;
    // A copy draws at most one shot per shotInterval (the attack's own rate) plus a burst of
    // this many, however fast its owner's peer sends: held calls come in bunches, a flood is cut.
    static constexpr float CopyShotBurst = 3;
    // On a copy: may this shot be drawn? False (and counted) past the gun's rate.
    bool CopyShotAllowed();
    int droppedCopyShots() const { return droppedCopyShots_; }

    int ammo() const { return ammo_; }
    void SetAmmo(int value) { ammo_ = value; }
    // The configuration record from the catalogue, resolved on first use; none without one.
    GunInfo* gunInfo();
    float damage();
    int parentViewID() const;
    // The id of the shop item on the gun's object.
    std::string gunId() const;
    ShopItem* myShopItem();
    // The carrier's owner is on this peer.
    bool IsOurs() const;
    // ... and the carrier is the local player, not a bot: the HUD shows this gun.
    bool OnLocalHud() const;
    PlayerWeaponManager* weaponManager() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    virtual void StartShooting();
    virtual void StopShooting();
    // One shot event.
    virtual void PushBullet();
    virtual void ShootFromRPC(engine::Vector3 pos, engine::Vector3 rot, float timeSinceGameStart);
    virtual void ThrowFromRPC(engine::Vector3 pos, engine::Vector3 rot, float strength) {}
    virtual bool OnFindAmmo();
    // The character began a grenade throw.
    virtual void OnPlyerThrowGrenade();

    void Reload();
    // "ReloadR" arrived on this peer: the gun stops shooting.
    virtual void OnReload();
    // The reload's clip lasts `seconds`: its end event finishes the reload, and should none come
    // (the clip cut off by another state), the reload ends then anyway.
    void EndReloadBy(float seconds);
    virtual void OnReloadFinished();
    void StopReloading() { isReloading = false; }
    void ResetAmmoCount();
    void PlayReloadSound();

protected:
    // The carrier's animation raises the shot and reload-end events; else the gun times them.
    bool AnimationDriven() const;
    engine::Routine FirstFrame();
    // One projectile from pivot i, aimed, spread and given its damage.
    void CreateBullet(int pivotIndex);
    void RefreshAmmoDisplay();
    void ShowOnHud();
    void PlayShotSound();
    // The trigger pulled on a magazine that cannot fire: the click, once.
    void DryFire();
    void PlayFlashes(bool play);

    int ammo_ = 50;
    // On a vehicle: the HUD's gun and ammunition stay the character's.
    bool mounted_ = false;
    GunInfo* gunInfo_ = nullptr;
    engine::Ref<PlayerWeaponManager> manager_;
    std::mt19937 random_;
    bool randomSeeded_ = false;
    // The own timing of shots and reloads (see shotInterval).
    bool timedAttack_ = false;
    engine::RateBudget copyShots_{10, CopyShotBurst};
    int droppedCopyShots_ = 0;
    float nextShotAt_ = 0;
    float reloadEndsAt_ = -1;
};

// A gun whose template offers the sniper zoom.
class SniperRifle : public BaseWeaponScript {
    ENGINE_COMPONENT(SniperRifle, BaseWeaponScript)
};

}  // namespace game
