// The horse panel's input: its buttons (and, off phones, the keyboard's vertical and horizontal
// axes, W/S and A/D) give our character's horse its accelerator and steering.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class HorseController;

class HorseInputController : public engine::Behaviour {
    ENGINE_COMPONENT(HorseInputController, engine::Behaviour)

    engine::Ref<HorseController> horseController;
    engine::Ref<engine::GameObject> shootBtn;
    // The buttons' values; off phones the keys' values win while a key is held.
    float accel = 0, steer = 0;
    float keyAccel = 0, keySteer = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnAccelDown() { accel = 1; }
    void OnAccelUp() { accel = 0; }
    void OnBrakeDown() { accel = -1; }
    void OnBrakeUp() { accel = 0; }
    void OnLeftDown() { steer = -1; }
    void OnLeftUp() { steer = 0; }
    void OnRightDown() { steer = 1; }
    void OnRightUp() { steer = 0; }
    void ShootBtnDown();
    void ShootBtnUp();
    void StopAllActions();

private:
    void TakeOurHorse();
    void CopyToHorse();
};

}  // namespace game
