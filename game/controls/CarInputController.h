// The car panel's input: its buttons (and, off phones, W/S/A/D with Space for the hand-brake)
// turn into the four inputs of our character's car; the left mouse button fires an armed one.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class CarController;

class CarInputController : public engine::Behaviour {
    ENGINE_COMPONENT(CarInputController, engine::Behaviour)

    static constexpr float CoastBrake = 0.63181f;

    engine::Ref<engine::GameObject> shootBtn;
    engine::Ref<CarController> carController;
    // The buttons' values; off phones the keys add theirs (W/S, A/D, Space).
    float accel = 0, brake = 0, steer = 0, ebrake = 0;
    bool handbrakeHeld = false;
    float keyAccel = 0, keyBrake = 0, keySteer = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnAccelDown() { accel = 1; }
    void OnAccelUp() { accel = 0; }
    void OnBrakeDown() { brake = 1; }
    void OnBrakeUp() { brake = 0; }
    void OnLeftDown() { steer = -1; }
    void OnLeftUp() { steer = 0; }
    void OnRightDown() { steer = 1; }
    void OnRightUp() { steer = 0; }
    void ShootBtnDown();
    void ShootBtnUp();
    void StopAllActions();

private:
    void TakeOurCar();
    void CopyToCar();
};

}  // namespace game
