/*
 * Feeds the car our character sits in. Panel buttons and keys write to separate sets of values, so
 * that neither overwrites the other, and CopyToCar merges both sets into the car's inputs. The car
 * is looked up at Start and on enabling, and again by each Update while there is none.
 */
#include "game/controls/CarInputController.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"
#include "game/vehicles/CarController.h"

namespace game {

ENGINE_REGISTER(CarInputController) {
    t.Field("shootBtn", &CarInputController::shootBtn);
    t.Method("OnAccelDown", &CarInputController::OnAccelDown);
    t.Method("OnAccelUp", &CarInputController::OnAccelUp);
    t.Method("OnBrakeDown", &CarInputController::OnBrakeDown);
    t.Method("OnBrakeUp", &CarInputController::OnBrakeUp);
    t.Method("OnLeftDown", &CarInputController::OnLeftDown);
    t.Method("OnLeftUp", &CarInputController::OnLeftUp);
    t.Method("OnRightDown", &CarInputController::OnRightDown);
    t.Method("OnRightUp", &CarInputController::OnRightUp);
    t.Method("ShootBtnDown", &CarInputController::ShootBtnDown);
    t.Method("ShootBtnUp", &CarInputController::ShootBtnUp);
    t.Method("StopAllActions", &CarInputController::StopAllActions);
}

void CarInputController::Start() {
    GameController::MatchFinidhed->Subscribe(this, [this] { StopAllActions(); });
    TakeOurCar();
}

void CarInputController::OnEnable() { TakeOurCar(); }

void CarInputController::OnDisable() { StopAllActions(); }

// The result is null without a GameController, without a character, or in a vehicle that is not a
// CarController; the shoot button shows only for a car that can shoot.
void CarInputController::TakeOurCar() {
    GameController* gc = GameController::instance;
    CharacterMotor* me = gc ? gc->OurCharacter() : nullptr;
    carController = me ? dynamic_cast<CarController*>(character::VehicleOf(me)) : nullptr;
    if (shootBtn) shootBtn->SetActive(carController && carController->Shootable());
}

void CarInputController::Update() {
    CarController* car = carController.get();
    if (!car) {
        TakeOurCar();
        car = carController.get();
        if (!car) return;
    }
    if (!GameController::isMobile.get() && car->Alive()) {
        const float v = engine::Input::GetAxisRaw("Vertical");
        const float h = engine::Input::GetAxisRaw("Horizontal");
        // One signed axis becomes two inputs that are never negative: v = -1 gives keyAccel 0 and
        // keyBrake 1.
        keyAccel = std::max(v, 0.0f);
        keyBrake = std::max(-v, 0.0f);
        keySteer = h;
        handbrakeHeld = engine::Input::GetKey(engine::KeyCode::Space);
        // An armed vehicle fires with the left mouse button, as on foot.
        if (engine::Input::GetMouseButtonDown(0)) ShootBtnDown();
        if (engine::Input::GetMouseButtonUp(0)) ShootBtnUp();
    }
    CopyToCar();
}

void CarInputController::CopyToCar() {
    CarController* car = carController.get();
    if (!car) return;
    const float a = std::max(accel, keyAccel), b = std::max(brake, keyBrake);
    // The hand-brake wins with 1. With neither pedal pressed CoastBrake slows the car, and either
    // pedal lifts it: W alone gives a = 1, b = 0 and ebrake = 0.
    ebrake = handbrakeHeld ? 1.0f : (a == 0 && b == 0 ? CoastBrake : 0.0f);
    car->accel = a;
    car->brake = b;
    // A held steering key overrides the buttons; keySteer 0 leaves the steering to them.
    car->steer = keySteer != 0 ? keySteer : steer;
    car->ebrake = ebrake;
}

void CarInputController::ShootBtnDown() {
    // Tested here as well, since the mouse gets here without the panel's button.
    if (CarController* car = carController.get(); car && car->Shootable()) car->StartShoot(1);
}

void CarInputController::ShootBtnUp() {
    if (CarController* car = carController.get(); car && car->Shootable()) car->StopShooting();
}

void CarInputController::StopAllActions() {
    CopyToCar();
    accel = brake = steer = 0;
    keyAccel = keyBrake = keySteer = 0;
    handbrakeHeld = false;
}

}  // namespace game
