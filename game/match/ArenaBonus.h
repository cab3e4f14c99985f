// What a pickup is and where it stands; on both pickup templates.
#pragma once
#include "engine/core/Behaviour.h"
#include "game/data/GameEnums.h"

namespace game {

class AmmoGenerator;

class ArenaBonus : public engine::Behaviour {
    ENGINE_COMPONENT(ArenaBonus, engine::Behaviour)

    BonusType bonusType = BonusType::Ammo;
    int pointIndex = -1;
    engine::Ref<AmmoGenerator> generator;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
