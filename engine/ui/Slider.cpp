/*
 * Keeps a value within its range and shows it by moving the anchors of the fill and handle.
 * Pointer input becomes a fraction of the track, then a value through SetNormalizedValue and
 * SetValue, which clamps, redraws and notifies. Writing the `value` field directly skips all of
 * that until OnEnable runs.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace engine {

ENGINE_REGISTER(Slider) {
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("value", &Slider::value);
    t.Field("direction", &Slider::direction);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Method("SetValue", &Slider::SetValueAndNotify);
}

float Slider::Clamp(float v) const {
    // Sorting the limits lets minValue be the larger one, which flips the direction of the scale.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v, bool sendCallback) {
    v = Clamp(v);
    const bool changed = v != value;
    // Stored and drawn before the callback, so listeners see the new state. Visuals refresh even
    // when the value is the same, as the limits or direction may have changed.
    value = v;
    UpdateVisuals();
    if (changed && sendCallback) onValueChanged.Invoke(value);
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(n)); }

void Slider::OnEnable() {
    // Brings a loaded value into range without invoking onValueChanged.
    value = Clamp(value);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    const float n = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // The fill grows from the starting end: at n = 0.3 it spans 0 to 0.3, or 0.7 to 1 when
        // reversed.
        if (axis == 0) { if (reverse) lo.x = 1 - n; else hi.x = n; }
        else { if (reverse) lo.y = 1 - n; else hi.y = n; }
        f->anchorMin = lo;
        f->anchorMax = hi;
    }
    if (RectTransform* h = handleRect.get()) {
        const float at = reverse ? 1 - n : n;
        Vector2 lo{0, 0}, hi{1, 1};
        if (axis == 0) lo.x = hi.x = at;
        else lo.y = hi.y = at;
        h->anchorMin = lo;
        h->anchorMax = hi;
    }
}

void Slider::UpdateFromPointer(Vector2 p) {
    // The track is the parent of the handle or the fill, or the slider itself.
    const RectTransform* track = GetComponent<RectTransform>();
    // The handle's parent is preferred over the fill's; the first one with a RectTransform ends
    // the search.
    for (const Ref<RectTransform>* r : {&handleRect, &fillRect})
        if (RectTransform* rt = r->get())
            if (Transform* parent = rt->transform()->parent())
                if (auto* prt = parent->gameObject()->GetComponent<RectTransform>()) {
                    track = prt;
                    break;
                }
    if (!track || !track->laidOut()) return;
    const Rect& s = track->screenRect();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    // On a track from x 100 to 300, a pointer at 150 gives 0.25, or 0.75 once reversed. Points
    // beyond the ends are clamped in SetNormalizedValue, so dragging past the track holds the
    // limit.
    float n = horizontal ? (s.width > 0 ? (p.x - s.x) / s.width : 0) : (s.height > 0 ? (p.y - s.y) / s.height : 0);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base call keeps the press count that drives the pressed tint.
    Selectable::OnPointerDown(e);
    if (isActiveAndEnabled() && IsInteractable()) UpdateFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (isActiveAndEnabled() && IsInteractable()) UpdateFromPointer(e.position);
}

}  // namespace engine
