// The rectangle of an interface element inside its parent's: anchors, pivot, anchored
// position and size. Child order is the order of the object's transform children; the
// scale is the transform's local scale. Screen rectangles are filled by the canvas layout.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Canvas;
class Camera;  // overlay canvases need none; the parameter is for call sites written for camera canvases

class RectTransform final : public Component {
    ENGINE_COMPONENT(RectTransform, Component)

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;  // pivot relative to the anchors' reference point, canvas units
    Vector2 sizeDelta{100, 100};  // size beyond the distance between the anchors

    Vector3 anchoredPosition3D() const { return {anchoredPosition.x, anchoredPosition.y, 0}; }
    void SetAnchoredPosition3D(Vector3 p) { anchoredPosition = {p.x, p.y}; }
    // Fills the parent with the given margins (anchors at the corners).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Size of the rectangle in canvas units; exact after a layout.
    Vector2 size() const { return {rect_.width, rect_.height}; }
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

    // From the last layout: the rectangle relative to the pivot (canvas units), and on screen (pixels).
    const Rect& rect() const { return rect_; }
    const Rect& screenRect() const { return screenRect_; }
    Vector2 screenScale() const { return screenScale_; }  // pixels per local unit
    Vector2 screenPivot() const { return screenPivot_; }
    Canvas* canvas() const { return canvas_; }
    bool laidOut() const { return laidOut_; }

    // Local point (relative to the pivot, local units) of a screen point; false before a layout.
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const;
    Vector2 LocalToScreen(Vector2 local) const;

    // Set by the canvas layout.
    void SetLayout(const Rect& localRect, Vector2 screenPivot, Vector2 screenScale, Canvas* canvas);
    void ClearLayout() { laidOut_ = false; }

private:
    Rect rect_;
    Rect screenRect_;
    Vector2 screenScale_{1, 1};
    Vector2 screenPivot_;
    Canvas* canvas_ = nullptr;
    bool laidOut_ = false;
};

// Screen point helpers in the style the game's widgets expect.
namespace RectTransformUtility {
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, Camera* camera = nullptr);
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Camera* camera,
                                        Vector2& localPoint);
}  // namespace RectTransformUtility

}  // namespace engine
