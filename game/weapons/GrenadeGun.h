// The grenade gun, whose throws every peer takes from the owner (SyncShootGun).
#pragma once
#include "game/weapons/SyncShootGun.h"

namespace game {

// Lobs grenades that burst at their first contact.
class GrenadeGun : public SyncShootGun {
    ENGINE_COMPONENT(GrenadeGun, SyncShootGun)

    static constexpr float Strength = 40;
    float holdStrength = 1;

    void PushBullet() override;
    void ThrowFromRPC(engine::Vector3 pos, engine::Vector3 rot, float strength) override;
};

}  // namespace game
