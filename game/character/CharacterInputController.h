// Marks a character whose on-foot input is live; switched off while it sits in a vehicle.
#pragma once
#include "engine/core/Behaviour.h"

namespace game {

class CharacterInputController : public engine::Behaviour {
    ENGINE_COMPONENT(CharacterInputController, engine::Behaviour)
    void Enable() { SetEnabled(true); }
    void Disable() { SetEnabled(false); }
};

}  // namespace game
