// Base of the widgets a pointer works: interactable flag (also switched off by canvas
// groups above), colour tint of a target graphic by state, press tracking.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

enum class SelectableTransition { None, ColorTint };

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
    ENGINE_COMPONENT(Selectable, Behaviour)

    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    // Interactable itself and under no canvas group that says otherwise.
    bool IsInteractable() const;
    bool isPointerDown() const { return pressCount_ > 0; }
    bool isSelected() const { return selected_; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    // By the event system when a press makes this the selected widget, and when it stops being it.
    virtual void OnSelect() { selected_ = true; }
    virtual void OnDeselect() { selected_ = false; }
    // Brings the target graphic's tint up to date; run by the canvas layout each frame.
    void RefreshTint(bool groupsAllowInteraction);

private:
    int pressCount_ = 0;
    bool selected_ = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::SelectableTransition, {{"None", 0}, {"ColorTint", 1}})
