/*
 * Shows the screen registered for the button's slot through the screen manager; without a manager
 * or screen, nothing happens.
 */
#include "game/ui/ScreenSlotButton.h"

#include "game/ui/ScreenManager.h"

namespace game {

ENGINE_REGISTER(ScreenSlotButton) {
    t.Field("slot", &ScreenSlotButton::slot);
    t.Method("Open", &ScreenSlotButton::Open);
}

void ScreenSlotButton::Open() {
    ScreenManager* m = ScreenManager::instance;
    if (m && m->Screen(slot)) m->ShowScreen(m->Screen(slot));
}

}  // namespace game
