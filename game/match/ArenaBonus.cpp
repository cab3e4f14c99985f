/*
 * Passes the touch of a collider tagged Player to the pickup's generator, which decides whether it
 * is taken.
 */
#include "game/match/ArenaBonus.h"

#include "engine/physics/Collider.h"
#include "game/match/AmmoGenerator.h"

namespace game {

ENGINE_REGISTER(ArenaBonus) {
    t.Field("bonusType", &ArenaBonus::bonusType);
}

void ArenaBonus::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Player") || !generator) return;
    generator->OnBonusEntered(this, other);
}

}  // namespace game
