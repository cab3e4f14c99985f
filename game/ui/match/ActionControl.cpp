/*
 * Polls the input controller each frame and copies the action's availability into the canvas
 * group's alpha and interactable flag.
 */
#include "game/ui/match/ActionControl.h"

#include "engine/ui/CanvasGroup.h"
#include "game/controls/GameInputController.h"

namespace game {

ENGINE_REGISTER(ActionControl) {
    t.Field("action", &ActionControl::action);
    t.Field("group", &ActionControl::group);
}

void ActionControl::Awake() {
    if (!group) group = GetComponent<engine::CanvasGroup>();
}

void ActionControl::Update() {
    const GameInputController* input = GameInputController::instance;
    // No input controller counts as unavailable; the flag stays current even without a group.
    available_ = input && input->IsActionAvailable(action);
    if (!group) return;
    group->alpha = available_ ? 1.0f : DimmedAlpha;
    group->interactable = available_;
}

}  // namespace game
