/*
 * Switches a toggle on or off and keeps its checkmark and group in step. Clicks go through
 * SetIsOn, which may refuse to switch off, then updates the graphic, the group and the listeners
 * in that order. The toggle joins its group on enable and leaves it on disable.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/ToggleGroup.h"

namespace engine {

ENGINE_REGISTER(Toggle) {
    t.Field("isOn", &Toggle::isOn);
    t.Field("graphic", &Toggle::graphic);
    t.Field("group", &Toggle::group);
    t.Field("onValueChanged", &Toggle::onValueChanged);
}


void Toggle::SetIsOn(bool on, bool sendCallback) {
    ToggleGroup* g = group.get();
    // The last toggle on in a strict group stays on.
    if (!on && isOn && g && g->isActiveAndEnabled() && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles()) otherOn = otherOn || t != this;
        if (!otherOn) return;
    }
    // No event is sent without a change, but the graphic is still refreshed; NotifyToggleOn relies
    // on this after clearing isOn itself.
    if (on == isOn) {
        UpdateGraphic();
        return;
    }
    isOn = on;
    UpdateGraphic();
    // The others go off first, so this toggle's listeners find the group already settled.
    if (on && g) g->NotifyToggleOn(this, sendCallback);
    if (sendCallback) onValueChanged.Invoke(isOn);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group.get()) old->UnregisterToggle(this);
    group = g;
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn) g->NotifyToggleOn(this);
    }
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.get()) {
        g->RegisterToggle(this);
        if (isOn) g->NotifyToggleOn(this, false);
    }
    UpdateGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group.get()) g->UnregisterToggle(this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetCanvasAlpha(isOn ? 1.0f : 0.0f);
}

}  // namespace engine
