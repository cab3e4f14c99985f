// The virtual walking joystick: appears where a finger lands inside its sensitive area,
// follows that finger and reports a vector every frame to its listener. The vector points
// along the finger's displacement and grows with it up to the base's radius, so a half
// tilt walks at half speed. Off a phone, with no press held, it reports the keyboard axes.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class IJoystickListener;

class JoystickController : public engine::Behaviour {
    ENGINE_COMPONENT(JoystickController, engine::Behaviour)

    IJoystickListener* myInputListener = nullptr;  // set by the listener
    engine::Ref<engine::RectTransform> joystickPoint;           // the knob
    engine::Ref<engine::RectTransform> joystickRect;            // the base, shown while held
    engine::Ref<engine::RectTransform> joystickSensestiveArea;  // where a touch starts it
    engine::Ref<engine::Canvas> canvas;
    engine::Vector2 touchStartPos;
    engine::Vector2 touchCurrentPos;
    engine::Vector2 delta;  // last keyboard vector (off a phone)
    bool isActive = false;
    float k0 = 0;  // output magnitude per pixel of displacement: 1 / the base's radius in pixels
    float k = 0;   // last output magnitude
    int fingerId = -1;
    engine::Vector2 pos;

    // Before the first frame: the magnitude scale; the base hidden.
    void Start() override;
    // Each frame: track the finger and tell the listener.
    void Update() override;

    // Pointer down and up of the sensitive area, with the pointer's id (finger id; -1 mouse).
    void OnTouchDown(int pointerId);
    void OnTouchUp(int pointerId);
    // Releases whatever holds it (the controls stop).
    void StopActions();
    void ShowJoystickPanel(bool show);
    bool DoesContainPoint(engine::Vector2 screenPoint) const;
    // `owner` is the listener's object: a destroyed listener is no longer called.
    void SetListener(IJoystickListener* listener, engine::Object* owner);
    // The vector for a displacement in pixels, with the current scale.
    engine::Vector2 VectorFor(engine::Vector2 displacement) const;

private:
    void Release();
    void RefreshScale();
    void PlaceBase(engine::Vector2 screenPoint);
    void PlaceKnob(engine::Vector2 screenPoint);
    void Tell(engine::Vector2 v);
    engine::Ref<engine::Object> listenerAlive_;
};

}  // namespace game
