// The fire bottle: bursts at any contact and leaves a fire burning a while.
#pragma once
#include "game/weapons/BaseGrenade.h"

namespace game {

class MolotovBullet : public BaseGrenade {
    ENGINE_COMPONENT(MolotovBullet, BaseGrenade)

    static constexpr float FireTime = 8;  // how long the fire burns where the bottle broke

    void Throw(float strength) override;
    void Explode() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
