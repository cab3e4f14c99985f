/*
 * Scrolls by changing the content's anchoredPosition and nothing else. OnBeginDrag records the
 * starting point, OnDrag places the content from it, and LateUpdate measures speed while dragging,
 * then after the release applies the spring or inertia. Bounds and CalculateOffset work from the
 * live position, so they can be called again after each move within a frame. Dragging, inertia and
 * springing need both rectangles laid out to know the edges.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_REGISTER(ScrollRect) {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("movementType", &ScrollRect::movementType);
    t.Field("elasticity", &ScrollRect::elasticity).Range(0, 10);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate).Range(0, 1);
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

float ScrollRect::Scale() const {
    const RectTransform* v = View();
    // Falls back to 1 so that OnDrag never divides by zero; the x scale serves both axes.
    return v && v->laidOut() && v->screenScale().x != 0 ? v->screenScale().x : 1.0f;
}

// The content's rectangle from its fields and its last laid-out size, so a move made this
// frame counts before the next layout.
bool ScrollRect::Bounds(Rect& view, Rect& bounds) const {
    const RectTransform* v = View();
    const RectTransform* c = content.get();
    if (!v || !c || !v->laidOut() || !c->laidOut()) return false;
    view = v->rect();
    // Anchors are fractions of the view. With a view from y -50 to 50, content 300 high, anchors
    // and pivot at 1 and anchoredPosition.y 0, the pivot lands on 50 and the bounds run from -250
    // to 50.
    const Vector2 aMin{view.x + view.width * c->anchorMin.x, view.y + view.height * c->anchorMin.y};
    const Vector2 aMax{view.x + view.width * c->anchorMax.x, view.y + view.height * c->anchorMax.y};
    const Vector2 pivotPos{aMin.x + (aMax.x - aMin.x) * c->pivot.x + c->anchoredPosition.x,
                           aMin.y + (aMax.y - aMin.y) * c->pivot.y + c->anchoredPosition.y};
    const Vector2 size = c->size();
    bounds = Rect(pivotPos.x - size.x * c->pivot.x, pivotPos.y - size.y * c->pivot.y, size.x, size.y);
    return true;
}

Vector2 ScrollRect::CalculateOffset() const {
    Rect view, b;
    if (movementType == ScrollMovement::Unrestricted || !Bounds(view, b)) return {};
    const RectTransform* c = content.get();
    Vector2 offset;
    auto axis = [&](float vMin, float vMax, float cMin, float cMax, float pivot) {
        // Content smaller than the view counts as the view's size around its pivot.
        const float diff = (vMax - vMin) - (cMax - cMin);
        // Padding by the pivot decides where short content rests: 40 units in a view of 100 with
        // pivot 1 get all 60 added below, so the content settles at the top.
        if (diff > 0) {
            cMin -= diff * pivot;
            cMax += diff * (1 - pivot);
        }
        // A gap shows when the content's low edge is above the view's low edge, or its high edge
        // below the view's. Content from -270 to 30 in a view from -50 to 50 gives +20.
        if (cMin > vMin) return vMin - cMin;
        if (cMax < vMax) return vMax - cMax;
        return 0.0f;
    };
    if (horizontal) offset.x = axis(view.xMin(), view.xMax(), b.xMin(), b.xMax(), c->pivot.x);
    if (vertical) offset.y = axis(view.yMin(), view.yMax(), b.yMin(), b.yMax(), c->pivot.y);
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    // Every drag, spring and inertia move passes through here, so a locked axis keeps its position
    // whatever the caller computed.
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    c->anchoredPosition = p;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    dragging_ = true;
    pointerStart_ = e.pressPosition;  // the content follows the finger from where it touched
    contentStart_ = content->anchoredPosition;
    prevPosition_ = contentStart_;
    velocity_ = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    const float s = Scale();
    // Measured from the start of the drag rather than from the last event, so rounding doesn't
    // build up. At scale 2, 30 pixels of pointer travel move the content 15 units.
    SetContentPosition(contentStart_ + (e.position - pointerStart_) / s);
    if (movementType == ScrollMovement::Clamped) SetContentPosition(content->anchoredPosition + CalculateOffset());
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    if (!dragging_ && dt > 0) {
        const Vector2 offset = CalculateOffset();
        Vector2 pos = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? pos.x : pos.y;
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            const float off = axis == 0 ? offset.x : offset.y;
            // Past an edge the spring replaces inertia on that axis. With elasticity 0.1 and a
            // frame of 1/60 s, k is 1 - exp(-0.5), about 0.39, so a gap of 20 shrinks by about
            // 7.9.
            if (movementType == ScrollMovement::Elastic && off != 0) {
                // Springs back over about `elasticity` seconds.
                const float k = elasticity > 0 ? 1 - std::exp(-dt / elasticity * 3) : 1;
                // The last half unit snaps, so the content comes to rest exactly at the edge.
                p += std::fabs(off * (1 - k)) < 0.5f ? off : off * k;
                v = 0;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, and the power
                // makes that independent of frame rate: at 0.135, 1000 units per second fall to
                // 135.
                v *= std::pow(decelerationRate, dt);
                // The decay alone would never reach zero, so speeds under 1 unit per second are
                // cut off.
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        SetContentPosition(pos);
        // Inertia may have stepped over the edge just now; the offset is computed again from the
        // new position and applied in the same frame.
        if (movementType == ScrollMovement::Clamped) SetContentPosition(c->anchoredPosition + CalculateOffset());
    }
    if (dragging_ && inertia && dt > 0) {
        const Vector2 v = (c->anchoredPosition - prevPosition_) / dt;
        // Blending smooths uneven frames, and a finger held still before release lets the speed
        // fade instead of flinging the content. At 1/60 s the new sample weighs about 0.17.
        velocity_ = Vector2::Lerp(velocity_, v, Mathf::Clamp01(dt * 10));
    }
    prevPosition_ = c->anchoredPosition;
}

float ScrollRect::verticalNormalizedPosition() const {
    Rect view, b;
    // Content no taller than the view has no scroll range to divide by, so the answer is just one
    // end or the other.
    if (!Bounds(view, b) || b.height <= view.height) return b.yMin() > view.yMin() + 0.001f ? 1.0f : 0.0f;
    return (view.yMin() - b.yMin()) / (b.height - view.height);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    Rect view, b;
    if (!Bounds(view, b)) return;
    // Inverse of the getter: with a view bottom of -50 and 200 units of overflow, v = 1 puts the
    // content's bottom at -250, which shows its top end.
    const float target = view.yMin() - v * (b.height - view.height);
    RectTransform* c = content.get();
    c->anchoredPosition.y += target - b.yMin();
    velocity_.y = 0;
}

float ScrollRect::horizontalNormalizedPosition() const {
    Rect view, b;
    if (!Bounds(view, b) || b.width <= view.width) return b.xMin() > view.xMin() + 0.001f ? 1.0f : 0.0f;
    return (view.xMin() - b.xMin()) / (b.width - view.width);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    Rect view, b;
    if (!Bounds(view, b)) return;
    const float target = view.xMin() - v * (b.width - view.width);
    RectTransform* c = content.get();
    c->anchoredPosition.x += target - b.xMin();
    // Without this, leftover inertia would carry the content away from the position just set.
    velocity_.x = 0;
}

}  // namespace engine
