// The timed hand grenade, also the smoke grenade (a negative damage in its template).
#pragma once
#include "game/weapons/BaseGrenade.h"

namespace game {

class ArmGrenade : public BaseGrenade {
    ENGINE_COMPONENT(ArmGrenade, BaseGrenade)

    void Start() override;
    void OnSpawn() override;
    void Explode() override;

private:
    // The first frame armed the fuse; a pooled grenade thrown again gets a fresh one at its spawn.
    bool fused_ = false;
};

}  // namespace game
