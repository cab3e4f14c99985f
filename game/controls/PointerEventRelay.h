// A control of the match screen that hands its presses on together with the pointer that
// made them (the finger id; -1 for the mouse), so a handler can follow that very finger
// instead of guessing which touch began this frame.
#pragma once
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "game/controls/UiEventInt.h"

namespace game {

class PointerEventRelay : public engine::Selectable, public engine::IPointerClickHandler {
    ENGINE_COMPONENT(PointerEventRelay, engine::Selectable)

    UiEventInt onPointerDown;
    UiEventInt onPointerUp;
    engine::UiEvent onPointerClick;

    // A press while interactable is passed on; its release always follows it, even if the
    // control became non-interactable in between.
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    // When switched off: every held press is released, so no handler waits for an up forever.
    void OnDisable() override;

private:
    std::vector<int> held_;
};

}  // namespace game
