// Pointer event data and the handler interfaces that widgets implement. A handler is
// looked up from the object under the pointer upwards through its parents.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"

namespace engine {

class Camera;  // screen-space overlay canvases raycast without a camera

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;          // since the previous event of this pointer
    Vector2 pressPosition;
    Ref<GameObject> pointerCurrentRaycast;  // object under the pointer
    Ref<GameObject> pointerPress;           // object that took the press
    Ref<GameObject> rawPointerPress;        // object hit at the press
    Ref<GameObject> pointerDrag;            // object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool pressed = false;
    Camera* pressEventCamera = nullptr;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Press and release on the same handler, without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// At the press, before any drag: may switch the drag threshold off.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// A component that can refuse raycasts at some points (children included).
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) = 0;
};

// Finding and calling handlers: only active and enabled components answer.
namespace ExecuteEvents {
template <class I>
I* HandlerOn(GameObject* o) {
    if (!o || !o->activeInHierarchy()) return nullptr;
    for (auto& c : o->components())
        if (auto* h = dynamic_cast<I*>(c.get()); h && c->isActiveAndEnabled()) return h;
    return nullptr;
}
// The first object from `o` upwards that has a handler of I.
template <class I>
GameObject* GetEventHandler(GameObject* o) {
    for (GameObject* cur = o; cur;
         cur = cur->transform()->parent() ? cur->transform()->parent()->gameObject() : nullptr)
        if (HandlerOn<I>(cur)) return cur;
    return nullptr;
}
}  // namespace ExecuteEvents

}  // namespace engine
