// The hand grenade launcher, whose throws every peer takes from the owner (SyncShootGun).
#pragma once
#include "game/weapons/SyncShootGun.h"

namespace game {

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
