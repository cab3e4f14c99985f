// A value between a minimum and a maximum, set by pressing or dragging along its rectangle;
// shown by stretching a fill rectangle and moving a handle.
#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    ENGINE_COMPONENT(Slider, Selectable)

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEventFloat onValueChanged;

    void SetValue(float v, bool sendCallback = true);
    void SetValueWithoutNotify(float v) { SetValue(v, false); }
    void SetValueAndNotify(float v) { SetValue(v, true); }  // reflected as "SetValue"
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateFromPointer(Vector2 screenPoint);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::SliderDirection, {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}})
