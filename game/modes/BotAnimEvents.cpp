/*
 * Passes the AttackEvent call on to DamageTarget, which checks owner and range itself; without a
 * bot the event does nothing.
 */
#include "game/modes/BotAnimEvents.h"

#include "engine/core/GameObject.h"

namespace game {

ENGINE_REGISTER(BotAnimEvents) {
    t.Field("myBot", &BotAnimEvents::myBot);
    t.Method("AttackEvent", &BotAnimEvents::AttackEvent);
}

void BotAnimEvents::Awake() {
    if (!myBot) myBot = GetComponentInParent<BotController>();
}

void BotAnimEvents::AttackEvent() {
    if (myBot) myBot->DamageTarget();
}

}  // namespace game
