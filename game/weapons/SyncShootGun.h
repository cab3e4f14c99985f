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

}  // namespace game
