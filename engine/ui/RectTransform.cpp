/*
 * Turns the anchor fields into sizes and offsets, and converts points between local units and
 * screen pixels. SetLayout stores what the canvas layout worked out, and the conversions, the hit
 * test and SetSizeWithCurrentAnchors read those stored values. Edits to the public fields
 * therefore show in rect() and screenRect() only after the next SetLayout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER(RectTransform) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // The pivot stays where it is, so the offsets translate into position and size through it.
    sizeDelta = {-(left + right), -(bottom + top)};
    // With margins left 10, right 30 and pivot 0.5, sizeDelta.x is -40 and this gives 10 - 40 *
    // 0.5 = -10; a parent 200 wide then yields a rectangle from 10 to 170.
    anchoredPosition = {left - (left + right) * pivot.x, bottom - (bottom + top) * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    // The anchors' own extent is known only from the parent's last layout.
    float anchorExtent = 0;
    if (Transform* p = transform()->parent())
        if (auto* prt = p->gameObject()->GetComponent<RectTransform>(); prt && prt->laidOut_)
            anchorExtent = horizontal ? prt->rect_.width * (anchorMax.x - anchorMin.x)
                                      : prt->rect_.height * (anchorMax.y - anchorMin.y);
    // The size is the anchors' extent plus sizeDelta: a parent 200 wide with anchors 0.25 and 0.75
    // spans 100, so asking for 160 stores 60.
    if (horizontal) sizeDelta.x = size - anchorExtent;
    else sizeDelta.y = size - anchorExtent;
}

void RectTransform::SetLayout(const Rect& localRect, Vector2 screenPivot, Vector2 screenScale, Canvas* canvas) {
    rect_ = localRect;
    screenPivot_ = screenPivot;
    screenScale_ = screenScale;
    canvas_ = canvas;
    // The local rectangle is relative to the pivot, so its corner is scaled first and then moved
    // to the pivot's screen position.
    screenRect_ = Rect(screenPivot.x + localRect.x * screenScale.x, screenPivot.y + localRect.y * screenScale.y,
                       localRect.width * screenScale.x, localRect.height * screenScale.y);
    // A negative scale mirrors the rectangle; keep the screen rectangle's size positive.
    if (screenRect_.width < 0) { screenRect_.x += screenRect_.width; screenRect_.width = -screenRect_.width; }
    if (screenRect_.height < 0) { screenRect_.y += screenRect_.height; screenRect_.height = -screenRect_.height; }
    laidOut_ = true;
}

bool RectTransform::ScreenPointToLocal(Vector2 p, Vector2& local) const {
    // A zero scale can't be inverted; on false, `local` keeps what the caller had in it.
    if (!laidOut_ || screenScale_.x == 0 || screenScale_.y == 0) return false;
    local = {(p.x - screenPivot_.x) / screenScale_.x, (p.y - screenPivot_.y) / screenScale_.y};
    return true;
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    return {screenPivot_.x + local.x * screenScale_.x, screenPivot_.y + local.y * screenScale_.y};
}

namespace RectTransformUtility {
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 p, Camera*) {
    return rect && rect->laidOut() && rect->screenRect().Contains(p);
}
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 p, Camera*, Vector2& local) {
    return rect && rect->ScreenPointToLocal(p, local);
}
}  // namespace RectTransformUtility

}  // namespace engine
