// On the bot's model: the attack clip's hit event reaches the bot through here.
#pragma once
#include "engine/core/Behaviour.h"
#include "game/modes/BotController.h"

namespace game {

class BotAnimEvents : public engine::Behaviour {
    ENGINE_COMPONENT(BotAnimEvents, engine::Behaviour)

    engine::Ref<BotController> myBot;

    // Found in the parents, or on this object, when not set in the template.
    void Awake() override;
    void AttackEvent();
};

}  // namespace game
