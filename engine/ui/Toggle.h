// An on/off switch; in a group it behaves like a radio button.
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Toggle, Selectable)

    bool isOn = true;
    Ref<Graphic> graphic;  // the checkmark, shown while on
    Ref<ToggleGroup> group;
    UiEventBool onValueChanged;

    void SetIsOn(bool on, bool sendCallback = true);
    void SetIsOnWithoutNotify(bool on) { SetIsOn(on, false); }
    void SetGroup(ToggleGroup* g);

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    void UpdateGraphic();
};

}  // namespace engine
