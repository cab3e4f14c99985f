// A scroll view: dragging moves its content inside the viewport, with clamping or an
// elastic edge, and inertia after the release. The content is a direct child of the viewport.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    ENGINE_COMPONENT(ScrollRect, Behaviour)

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: the scroll view's own rectangle
    bool horizontal = false;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    // 0 at the bottom (or left) end, 1 at the top (or right).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    // How far the content must move (canvas units) to fill the viewport as its movement type wants.
    Vector2 CalculateOffset() const;

    void OnInitializePotentialDrag(PointerEventData& e) override { velocity_ = {}; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    // After every Update: elastic return and inertia.
    void LateUpdate() override;

private:
    RectTransform* View() const;
    bool Bounds(Rect& view, Rect& contentBounds) const;  // both in the viewport's local units
    void SetContentPosition(Vector2 p);
    float Scale() const;

    Vector2 velocity_;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 prevPosition_;
    bool dragging_ = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ScrollMovement, {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}})
