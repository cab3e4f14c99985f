// Guns whose shots every peer takes from the owner: the owner sends the muzzle's pose through
// its carrier ("PushBulletRPC" / "ThrowBulletRPC" of the character, or the vehicle's relay) and
// each peer makes the projectile or grenade there. The rocket launcher and the two grenade
// launchers are of this kind, since a slow, heavy shot must start from the same spot everywhere.
#pragma once
#include "game/weapons/BaseWeaponScript.h"

namespace game {

class BaseGrenade;

class SyncShootGun : public BaseWeaponScript {
    ENGINE_COMPONENT(SyncShootGun, BaseWeaponScript)

    // Raised by the gun's own shooting animation (vehicle guns): owner's peer only.
    virtual void PushBulletEvent();

protected:
    engine::Transform* FirstPivot() const;
    // The carrier relays to every peer; a gun with no carrier relay shoots here only.
    void RelayShot(engine::Vector3 pos, engine::Vector3 euler);
    void RelayThrow(engine::Vector3 pos, engine::Vector3 euler, float strength);
    // A grenade of bulletType from the pool at the relayed pose, thrown by our carrier.
    BaseGrenade* TakeGrenade(engine::Vector3 pos, engine::Vector3 euler);
};

// The rocket launcher: the rocket in its barrel shows while there is one to fire.
class MiniRPG : public SyncShootGun {
    ENGINE_COMPONENT(MiniRPG, SyncShootGun)

    engine::Ref<engine::GameObject> missileInBarrel;

    void OnEnable() override;
    void PushBullet() override;
    void ShootFromRPC(engine::Vector3 pos, engine::Vector3 rot, float timeSinceGameStart) override;
    void OnReloadFinished() override;

private:
    void ShowLoaded();
};

// Lobs grenades that burst at their first contact.
class GrenadeGun : public SyncShootGun {
    ENGINE_COMPONENT(GrenadeGun, SyncShootGun)

    static constexpr float Strength = 40;
    float holdStrength = 1;

    void PushBullet() override;
    void ThrowFromRPC(engine::Vector3 pos, engine::Vector3 rot, float strength) override;
};

// Throws timed hand grenades, one a press however long the button is held; the grenade
// waiting at the muzzle shows while there is one to throw.
class ArmGrenadeLauncher : public SyncShootGun {
    ENGINE_COMPONENT(ArmGrenadeLauncher, SyncShootGun)

    engine::Ref<engine::GameObject> grenadeBulletPlaceholder;
    float holdStrength = 1;

    float ThrowStrength() const { return holdStrength * 8 + 5; }
    void OnEnable() override;
    void PushBullet() override;
    void ThrowFromRPC(engine::Vector3 pos, engine::Vector3 rot, float strength) override;
    bool OnFindAmmo() override;
    void OnReloadFinished() override;

private:
    void ShowLoaded();
};

}  // namespace game
