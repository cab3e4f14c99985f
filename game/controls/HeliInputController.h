// The helicopter panel: its joystick turns the helicopter (x) and moves it forward or back (y),
// the engine buttons lift it up (+1) or down (-1); off phones the joystick reads W/S/A/D and
// the lift keys of the legend (Space up, Left Shift down) add theirs.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "game/controls/IJoystickListener.h"

namespace game {

class HelicopterController;
class JoystickController;

class HeliInputController : public engine::Behaviour, public IJoystickListener {
    ENGINE_COMPONENT(HeliInputController, engine::Behaviour)

    engine::Ref<JoystickController> myJoystick;
    engine::Vector2 joystickDelta;
    engine::Ref<engine::GameObject> shootBtn;
    engine::Ref<HelicopterController> myHeli;
    float buttonLift = 0;  // from the panel's buttons

    // When enabled: our character's helicopter, the joystick's listener, the shoot button if it can shoot.
    void OnEnable() override;
    void OnDisable() override;
    // Each frame: the buttons' or the keys' lift to the helicopter.
    void Update() override;
    void SetDelta(engine::Vector2 delta) override;

    void OnEngineUpBtnDown() { buttonLift = 1; }
    void OnEngineUpBtnUp() { buttonLift = 0; }
    void OnEngineDownBtnDown() { buttonLift = -1; }
    void OnEngineDownBtnUp() { buttonLift = 0; }
    // The shoot button (a finger on it, or the left mouse button off phones).
    void ShootBtnDown();
    void ShootBtnUp();
    bool shooting = false;
    // The lift the helicopter gets now: a held button, else the keys.
    float Lift() const;
};

}  // namespace game
