/*
 * Holds the toggles that registered themselves and switches the others off when one goes on.
 * Toggle calls in here from SetIsOn, SetGroup and its enable and disable steps, and the group
 * calls back into SetIsOn.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

ENGINE_REGISTER(ToggleGroup) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also drops references whose toggle is gone.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    // Listeners may register or unregister toggles during the loop, so it walks a copy.
    std::vector<Ref<Toggle>> copy = toggles_;
    for (auto& r : copy)
        if (Toggle* t = r.get(); t && t != on && t->isOn) {
            t->isOn = false;  // directly: a strict group may switch off what SetIsOn would keep on
            t->SetIsOnWithoutNotify(false);
            if (sendCallback) t->onValueChanged.Invoke(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = allowSwitchOff;
    // Lifted for the loop, since SetIsOn would otherwise refuse to switch off the last toggle of
    // an enabled group.
    allowSwitchOff = true;
    std::vector<Ref<Toggle>> copy = toggles_;
    for (auto& r : copy)
        if (Toggle* t = r.get()) t->SetIsOn(false, sendCallback);
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn() || toggles_.empty()) return;
    if (Toggle* t = toggles_.front().get()) t->SetIsOn(true);
}

}  // namespace engine
