/*
 * Two polls of the desktop input for the current frame. Nothing is remembered between calls, so a
 * press or release of the fire button is noticed only by a caller that asks every frame.
 */
#include "game/controls/AircraftKeys.h"

#include "engine/input/Input.h"
#include "game/controls/ControlAction.h"
#include "game/controls/GameInputController.h"
#include "game/match/GameController.h"

namespace game {

float AircraftLiftKeys() {
    if (GameController::isMobile.get() || GameInputController::TextKeyboardOpen()) return 0;
    float lift = 0;
    if (engine::Input::GetKey(KeyOf(ControlAction::LiftUp))) lift += 1;
    if (engine::Input::GetKey(KeyOf(ControlAction::LiftDown))) lift -= 1;
    return lift;
}

int AircraftFireButton() {
    if (GameController::isMobile.get()) return 0;
    if (engine::Input::GetMouseButtonDown(0)) return 1;
    if (engine::Input::GetMouseButtonUp(0)) return -1;
    return 0;
}

}  // namespace game
