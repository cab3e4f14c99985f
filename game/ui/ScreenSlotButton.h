// On a button that leads to a screen: the button is hidden while the screen manager has no
// screen in that slot (a screen of a later build), and "Open" shows the screen.
#pragma once
#include "engine/core/Behaviour.h"
#include "game/ui/ScreenSlot.h"

namespace game {

class ScreenSlotButton : public engine::Behaviour {
    ENGINE_COMPONENT(ScreenSlotButton, engine::Behaviour)

    ScreenSlot slot = ScreenSlot::MainMenu;

    // Shows the slot's screen.
    void Open();
};

}  // namespace game
