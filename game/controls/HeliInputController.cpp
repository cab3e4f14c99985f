/*
 * Carries the helicopter panel's input to the helicopter our character sits in. OnEnable looks
 * that helicopter up and makes this object the joystick's listener, so steering arrives through
 * SetDelta, while Update polls the lift and the desktop fire button. OnDisable clears the panel's
 * own input and ends fire that is still held.
 */
#include "game/controls/HeliInputController.h"

#include "game/character/CharacterReads.h"
#include "game/controls/AircraftKeys.h"
#include "game/controls/JoystickController.h"
#include "game/match/GameController.h"
#include "game/vehicles/HelicopterController.h"

namespace game {

ENGINE_REGISTER(HeliInputController) {
    t.Field("myJoystick", &HeliInputController::myJoystick);
    t.Field("shootBtn", &HeliInputController::shootBtn);
    t.Method("OnEngineUpBtnDown", &HeliInputController::OnEngineUpBtnDown);
    t.Method("OnEngineUpBtnUp", &HeliInputController::OnEngineUpBtnUp);
    t.Method("OnEngineDownBtnDown", &HeliInputController::OnEngineDownBtnDown);
    t.Method("OnEngineDownBtnUp", &HeliInputController::OnEngineDownBtnUp);
    t.Method("ShootBtnDown", &HeliInputController::ShootBtnDown);
    t.Method("ShootBtnUp", &HeliInputController::ShootBtnUp);
}

void HeliInputController::OnEnable() {
    GameController* gc = GameController::instance;
    CharacterMotor* me = gc ? gc->OurCharacter() : nullptr;
    // The cast gives null for a vehicle of another kind; the shoot button then hides and the input
    // calls below do nothing.
    myHeli = me ? dynamic_cast<HelicopterController*>(character::VehicleOf(me)) : nullptr;
    if (myJoystick) myJoystick->SetListener(this, this);
    if (shootBtn) shootBtn->SetActive(myHeli && myHeli->Shootable());
}

void HeliInputController::OnDisable() {
    buttonLift = 0;
    joystickDelta = {};
    if (myJoystick) myJoystick->StopActions();
    // Out of the seat or off the screen with the trigger held: the gun stops on every peer.
    if (shooting) ShootBtnUp();
    // Only while our character still flies it: the plane's own leave rule sets its engine input.
    if (HelicopterController* h = myHeli.get(); h && h->isBusyByPlayer) {
        h->SetDelta({});
        h->SetLiftForce(0);
    }
}

// Zero means no button is held, so only then are the keys read: with the down button pressed the
// result is -1 whatever the keys say.
float HeliInputController::Lift() const { return buttonLift != 0 ? buttonLift : AircraftLiftKeys(); }

void HeliInputController::Update() {
    if (HelicopterController* h = myHeli.get()) h->SetLiftForce(Lift());
    // Positive is a press, negative a release; zero leaves the trigger as it is, so fire started
    // by a finger on the button goes on.
    if (const int fire = AircraftFireButton(); fire > 0) ShootBtnDown();
    else if (fire < 0) ShootBtnUp();
}

void HeliInputController::SetDelta(engine::Vector2 delta) {
    joystickDelta = delta;
    if (HelicopterController* h = myHeli.get()) h->SetDelta(delta);
}

void HeliInputController::ShootBtnDown() {
    if (HelicopterController* h = myHeli.get(); h && h->Shootable()) {
        h->StartShoot(1);
        shooting = true;
    }
}

void HeliInputController::ShootBtnUp() {
    // Cleared before the check, so the flag does not outlive a helicopter that is gone.
    shooting = false;
    if (HelicopterController* h = myHeli.get(); h && h->Shootable()) h->StopShooting();
}

}  // namespace game
