/*
 * Registers the call list inherited from the base event; the cast turns its member pointer into
 * one of UiEventInt.
 */
#include "game/controls/UiEventInt.h"

namespace game {

ENGINE_REGISTER(UiEventInt) {
    t.Field("calls", static_cast<std::vector<engine::PersistentCall> UiEventInt::*>(&UiEventInt::calls));
}

}  // namespace game
