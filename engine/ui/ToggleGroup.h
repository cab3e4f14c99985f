// Keeps at most one of its toggles on (exactly one unless switching all off is allowed).
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Toggle;

class ToggleGroup final : public Behaviour {
    ENGINE_COMPONENT(ToggleGroup, Behaviour)

    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Turns the other toggles off.
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // With no toggle on and switching off not allowed, the first toggle goes on.
    void EnsureValidState();

    void Start() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
