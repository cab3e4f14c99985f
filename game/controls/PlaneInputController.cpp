#include "game/controls/PlaneInputController.h"

#include "game/character/CharacterReads.h"
#include "game/controls/AircraftKeys.h"
#include "game/controls/JoystickController.h"
#include "game/match/GameController.h"
#include "game/vehicles/PlaneController.h"

namespace game {

ENGINE_REGISTER(PlaneInputController) {
    t.Field("myJoystick", &PlaneInputController::myJoystick);
    t.Field("shootBtn", &PlaneInputController::shootBtn);
    t.Method("OnEngineUpBtnDown", &PlaneInputController::OnEngineUpBtnDown);
    t.Method("OnEngineUpBtnUp", &PlaneInputController::OnEngineUpBtnUp);
    t.Method("OnEngineDownBtnDown", &PlaneInputController::OnEngineDownBtnDown);
    t.Method("OnEngineDownBtnUp", &PlaneInputController::OnEngineDownBtnUp);
    t.Method("ShootBtnDown", &PlaneInputController::ShootBtnDown);
    t.Method("ShootBtnUp", &PlaneInputController::ShootBtnUp);
}

void PlaneInputController::OnEnable() {
    GameController* gc = GameController::instance;
    CharacterMotor* me = gc ? gc->OurCharacter() : nullptr;
    myHeli = me ? dynamic_cast<PlaneController*>(character::VehicleOf(me)) : nullptr;
    if (myJoystick) myJoystick->SetListener(this, this);
    if (shootBtn) shootBtn->SetActive(myHeli && myHeli->Shootable());
}

void PlaneInputController::OnDisable() {
    buttonForce = 0;
    joystickDelta = {};
    if (myJoystick) myJoystick->StopActions();
    // Out of the seat or off the screen with the trigger held: the gun stops on every peer.
    if (shooting) ShootBtnUp();
    // Only while our character still flies it: the plane's own leave rule sets its engine input.
    if (PlaneController* p = myHeli.get(); p && p->isBusyByPlayer) {
        p->SetDelta({});
        p->SetAccel(0);
    }
}

// The plane's sign is the other way round: engine up is -1.
float PlaneInputController::Force() const { return buttonForce != 0 ? buttonForce : -AircraftLiftKeys(); }

void PlaneInputController::Update() {
    if (PlaneController* p = myHeli.get()) p->SetAccel(Force());
    if (const int fire = AircraftFireButton(); fire > 0) ShootBtnDown();
    else if (fire < 0) ShootBtnUp();
}

void PlaneInputController::SetDelta(engine::Vector2 delta) {
    joystickDelta = delta;
    if (PlaneController* p = myHeli.get()) p->SetDelta(delta);
}

void PlaneInputController::ShootBtnDown() {
    if (PlaneController* p = myHeli.get(); p && p->Shootable()) {
        p->StartShoot(1);
        shooting = true;
    }
}

void PlaneInputController::ShootBtnUp() {
    shooting = false;
    if (PlaneController* p = myHeli.get(); p && p->Shootable()) p->StopShooting();
}

}  // namespace game
