// A push button: a press and release on it, while it is interactable, raises onClick.
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Button, Selectable)

    UiEvent onClick;

    void OnPointerClick(PointerEventData& e) override;
    // As if clicked: for keyboard shortcuts and scripted presses.
    void Press();
};

}  // namespace engine
