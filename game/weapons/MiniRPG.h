// The rocket launcher, a gun whose shots every peer takes from the owner (SyncShootGun).
#pragma once
#include "game/weapons/SyncShootGun.h"

namespace game {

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

}  // namespace game
