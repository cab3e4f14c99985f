/*
 * Sends pointer clicks and scripted presses through one check, so a disabled or non-interactable
 * button raises nothing.
 */
#include "engine/ui/Button.h"

namespace engine {

ENGINE_REGISTER(Button) {
    t.Field("onClick", &Button::onClick);
    t.Method("Press", &Button::Press);
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
