// Rolled from a vehicle or placed: its blast also clears sandbox items around it (master only).
#pragma once
#include "game/weapons/ArmGrenade.h"

namespace game {

class BigBarrelBomb : public ArmGrenade {
    ENGINE_COMPONENT(BigBarrelBomb, ArmGrenade)

    static constexpr float Fuse = 3.23f;

    void Start() override;
    void Explode() override;
    void Throw(float strength) override;
    // The destruction sweep; the number of items destroyed.
    int SweepSandboxItems();
};

}  // namespace game
