/*
 * Turns a finger, the mouse or the keyboard axes into a vector of length up to 1 for a single
 * listener. A press records its start point, refreshes the pixel scale and shows the base there;
 * Update then measures the displacement from that point and tells the listener every frame, idle
 * frames included. A release, a vanished finger and StopActions all end in Release, which resets
 * the state and reports zero. On a phone fingerId ties the press to one finger, while the mouse
 * leaves it at -1 and relies on isActive alone.
 */
#include "game/controls/JoystickController.h"

#include "engine/input/Input.h"
#include "engine/platform/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/GameInputController.h"
#include "game/controls/IJoystickListener.h"
#include "game/match/GameController.h"

namespace game {

using engine::Vector2;

ENGINE_REGISTER(JoystickController) {
    t.Field("joystickPoint", &JoystickController::joystickPoint);
    t.Field("joystickRect", &JoystickController::joystickRect);
    t.Field("joystickSensestiveArea", &JoystickController::joystickSensestiveArea);
    t.Field("canvas", &JoystickController::canvas);
    t.Method("OnTouchDown", &JoystickController::OnTouchDown);
    t.Method("OnTouchUp", &JoystickController::OnTouchUp);
    t.Method("StopActions", &JoystickController::StopActions);
}

namespace {
// Null when the finger is not among the current touches. Callers read the touch straight away and
// keep only its id, looking it up again next frame.
const engine::Touch* FindTouch(int fingerId) {
    for (const engine::Touch& t : engine::Input::touches())
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}
// A touch that is missing, ended or cancelled cannot start the joystick.
bool Live(const engine::Touch* t) {
    return t && t->phase != engine::TouchPhase::Ended && t->phase != engine::TouchPhase::Canceled;
}
}  // namespace

// There is one listener at a time: a control panel that calls this when enabled takes the joystick
// over from the previous one.
void JoystickController::SetListener(IJoystickListener* listener, engine::Object* owner) {
    myInputListener = listener;
    listenerAlive_ = owner;
}

void JoystickController::Start() {
    // Without an area set, the joystick's own rectangle is where a touch may start.
    if (!joystickSensestiveArea) joystickSensestiveArea = GetComponent<engine::RectTransform>();
    RefreshScale();
    ShowJoystickPanel(false);
}

// The base's radius on the screen right now; the canvas may have been rescaled since.
void JoystickController::RefreshScale() {
    if (!joystickRect) return;
    Vector2 screen{float(engine::Screen::width()), float(engine::Screen::height())};
    if (canvas && canvas->screenSize().x > 0) screen = canvas->screenSize();
    const float s = canvas ? canvas->ComputeScaleFactor(screen) : 1.0f;
    const engine::RectTransform* r = joystickRect.get();
    // With equal anchors sizeDelta is the width itself; with stretched ones it is relative to the
    // parent, so the laid-out rectangle is measured, once there is one.
    const float w = r->anchorMin == r->anchorMax || !r->laidOut() ? r->sizeDelta.x : r->rect().width;
    // A base 200 wide at scale 1.5 has a radius of 150 pixels, so k0 is 1/150 and a 75 pixel drag
    // gives 0.5. A zero size gives k0 = 0 and avoids the division.
    k0 = s * w > 0 ? 1.0f / (0.5f * s * w) : 0.0f;
}

Vector2 JoystickController::VectorFor(Vector2 d) const {
    // With a radius of 100 pixels, (30, 40) is 50 long: magnitude 0.5 along (0.6, 0.8), so (0.3,
    // 0.4). Beyond the radius the length stays 1.
    const float magnitude = std::min(d.magnitude() * k0, 1.0f);
    return d.normalized() * magnitude;
}

bool JoystickController::DoesContainPoint(Vector2 p) const {
    return engine::RectTransformUtility::RectangleContainsScreenPoint(joystickSensestiveArea.get(), p);
}

void JoystickController::OnTouchDown(int pointerId) {
    // A captured mouse is look input, so its press must not start a walk.
    if (GameInputController::CapturedMousePointer(pointerId)) return;
    if (!GameController::isMobile.get()) {
        touchStartPos = touchCurrentPos = Vector2(engine::Input::mousePosition().x, engine::Input::mousePosition().y);
        isActive = true;
    } else {
        if (fingerId != -1) return;  // the first finger keeps it
        // The pressing finger itself must have begun inside the area, wherever its event was routed.
        const engine::Touch* t = FindTouch(pointerId);
        if (!Live(t) || !DoesContainPoint(t->position)) return;
        touchStartPos = touchCurrentPos = t->position;
        fingerId = pointerId;
        isActive = true;
    }
    // The scale is taken anew at every press, since k0 then serves the whole drag.
    RefreshScale();
    ShowJoystickPanel(true);
    PlaceBase(touchStartPos);
    PlaceKnob(touchStartPos);
}

void JoystickController::Update() {
    Vector2 v;
    if (isActive) {
        if (GameController::isMobile.get()) {
            const engine::Touch* t = FindTouch(fingerId);
            if (!t) {  // the finger went without a release reaching us
                // Release has already told the listener zero, so this frame must not report again.
                Release();
                return;
            }
            touchCurrentPos = t->position;
        } else {
            const engine::Vector3 m = engine::Input::mousePosition();
            touchCurrentPos = {m.x, m.y};
        }
        // The knob gets the full displacement; only the reported vector is limited to length 1.
        PlaceKnob(touchCurrentPos);
        const Vector2 d = touchCurrentPos - touchStartPos;
        k = std::min(d.magnitude() * k0, 1.0f);
        v = d.normalized() * k;
    } else if (!GameController::isMobile.get() && !GameInputController::TextKeyboardOpen()) {
        // Keys give 1 on each axis; a diagonal is no faster than a straight walk.
        delta = Vector2::ClampMagnitude({engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical")}, 1.0f);
        v = delta;
    }
    // Reached with no press too, so an idle joystick or an open text field keeps reporting zero.
    Tell(v);
}

void JoystickController::OnTouchUp(int pointerId) {
    // Another finger lifting leaves the holding finger in control.
    if (GameController::isMobile.get() && pointerId != fingerId) return;
    // Off a phone any pointer's release ends the press, as no id was stored for it.
    Release();
}

void JoystickController::StopActions() { Release(); }

void JoystickController::Release() {
    // Back to -1 so that the next finger is accepted; the state is cleared before the listener is
    // called.
    fingerId = -1;
    isActive = false;
    delta = Vector2::zero();
    k = 0;
    Tell(Vector2::zero());  // at once, so the character stops this very frame
    if (joystickPoint) joystickPoint->anchoredPosition = Vector2::zero();
    ShowJoystickPanel(false);
}

void JoystickController::ShowJoystickPanel(bool show) {
    if (joystickRect) joystickRect->gameObject()->SetActive(show);
}

void JoystickController::PlaceBase(Vector2 screenPoint) {
    if (!joystickRect) return;
    engine::Transform* parent = joystickRect->transform()->parent();
    auto* area = parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    Vector2 local;
    // If the point cannot be converted, the base stays where it was.
    if (!area || !area->ScreenPointToLocal(screenPoint, local)) return;
    // The anchors' reference point inside the parent, relative to the parent's pivot.
    const engine::Rect& pr = area->rect();
    engine::RectTransform* base = joystickRect.get();
    const Vector2 anchor = (base->anchorMin + base->anchorMax) * 0.5f;
    const Vector2 reference{pr.x + anchor.x * pr.width, pr.y + anchor.y * pr.height};
    // anchoredPosition counts from the anchors, not from the parent's pivot. With a parent
    // rectangle from x = -400, 800 wide, and anchors at 0, the reference is -400, so a local x of
    // -250 becomes 150.
    base->anchoredPosition = local - reference;
}

// The knob is anchored at the base's centre, which sits where the finger began.
void JoystickController::PlaceKnob(Vector2 screenPoint) {
    if (!joystickPoint || !joystickSensestiveArea) return;
    const Vector2 scale = joystickSensestiveArea->screenScale();
    // A zero scale would divide by zero below, so the knob is left alone.
    if (scale.x == 0 || scale.y == 0) return;
    const Vector2 d = screenPoint - touchStartPos;
    // Pixels become canvas units: a 90 pixel drag at scale 1.5 moves the knob 60.
    joystickPoint->anchoredPosition = {d.x / scale.x, d.y / scale.y};
}

void JoystickController::Tell(Vector2 v) {
    // The raw pointer cannot show that its object was destroyed; the owner reference reads null
    // then, and the call is skipped.
    if (myInputListener && listenerAlive_) myInputListener->SetDelta(v);
}

}  // namespace game
