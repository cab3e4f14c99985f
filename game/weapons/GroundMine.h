// Placed on the ground: goes off when a receiver steps into its trigger; the placer's peer
// deals the damage and removes the mine everywhere.
#pragma once
#include "game/weapons/ArmGrenade.h"

namespace game {

class GroundMine : public ArmGrenade {
    ENGINE_COMPONENT(GroundMine, ArmGrenade)

    void Start() override;
    void Explode() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
