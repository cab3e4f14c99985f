// The plane panel: its joystick rolls the plane (x) and pushes the nose down (y; pulled back it
// climbs); the engine buttons open the throttle (liftForce -1) or close it (+1). Off phones the
// joystick reads W/S/A/D and the engine keys of the legend (Space up, Left Shift down) add theirs.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "game/controls/IJoystickListener.h"

namespace game {

class PlaneController;
class JoystickController;

class PlaneInputController : public engine::Behaviour, public IJoystickListener {
    ENGINE_COMPONENT(PlaneInputController, engine::Behaviour)

    engine::Ref<JoystickController> myJoystick;
    engine::Vector2 joystickDelta;
    engine::Ref<engine::GameObject> shootBtn;
    engine::Ref<PlaneController> myHeli;  // the plane; the name is the helicopter panel's
    float buttonForce = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void SetDelta(engine::Vector2 delta) override;

    void OnEngineUpBtnDown() { buttonForce = -1; }
    void OnEngineUpBtnUp() { buttonForce = 0; }
    void OnEngineDownBtnDown() { buttonForce = 1; }
    void OnEngineDownBtnUp() { buttonForce = 0; }
    // The shoot button (a finger on it, or the left mouse button off phones).
    void ShootBtnDown();
    void ShootBtnUp();
    bool shooting = false;
    // The engine input the plane gets now: a held button, else the keys.
    float Force() const;
};

}  // namespace game
