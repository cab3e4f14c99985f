/*
 * Scales each hit on its collider by damageMultiplier before the base receiver takes it: 10 damage
 * at a multiplier of 4 goes on as 40.
 */
#include "game/character/BodyPartDmgReceiver.h"

#include "game/character/CharacterMotor.h"

namespace game {

ENGINE_REGISTER(BodyPartDmgReceiver) {
    t.Field("damageMultiplier", &BodyPartDmgReceiver::damageMultiplier).Range(0, 100);
    t.Field("myPlayer", &BodyPartDmgReceiver::myPlayer);
    t.Field("bodyPart", &BodyPartDmgReceiver::bodyPart);
}

void BodyPartDmgReceiver::Start() {
    DamageReciver2::Start();
    // A motor set beforehand is kept.
    if (!myPlayer) myPlayer = GetComponentInParent<CharacterMotor>();
}

void BodyPartDmgReceiver::Damage(float dmg, int fromWhom) { DamageReciver2::Damage(damageMultiplier * dmg, fromWhom); }

}  // namespace game
