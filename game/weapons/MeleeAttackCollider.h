// The attack trigger on a melee weapon's child object: tells the weapon what entered it.
#pragma once
#include "game/weapons/BaseMeleeWeapon.h"

namespace game {

class MeleeAttackCollider : public engine::Behaviour {
    ENGINE_COMPONENT(MeleeAttackCollider, engine::Behaviour)

    engine::Ref<BaseMeleeWeapon> melee;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
