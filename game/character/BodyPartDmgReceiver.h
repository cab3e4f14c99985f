// One collider of a character's body: a head shot hurts more.
#pragma once
#include "game/character/DamageReciver2.h"

namespace game {

class BodyPartDmgReceiver : public DamageReciver2 {
    ENGINE_COMPONENT(BodyPartDmgReceiver, DamageReciver2)

    float damageMultiplier = 1;
    engine::Ref<CharacterMotor> myPlayer;
    BodyPart bodyPart = BodyPart::Body;

    void Start() override;
    void Damage(float dmg, int fromWhom) override;
};

}  // namespace game
