/*
 * Merges the horse panel's buttons with the keyboard axes and hands the result to our character's
 * horse. Button handlers only store accel and steer; Update reads the keys and CopyToHorse sends
 * both values on each frame. The horse is looked up on start and on enable, and again in Update
 * for as long as none is held.
 */
#include "game/controls/HorseInputController.h"

#include "engine/input/Input.h"
#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"
#include "game/vehicles/HorseController.h"

namespace game {

ENGINE_REGISTER(HorseInputController) {
    t.Field("shootBtn", &HorseInputController::shootBtn);
    t.Method("OnAccelDown", &HorseInputController::OnAccelDown);
    t.Method("OnAccelUp", &HorseInputController::OnAccelUp);
    t.Method("OnBrakeDown", &HorseInputController::OnBrakeDown);
    t.Method("OnBrakeUp", &HorseInputController::OnBrakeUp);
    t.Method("OnLeftDown", &HorseInputController::OnLeftDown);
    t.Method("OnLeftUp", &HorseInputController::OnLeftUp);
    t.Method("OnRightDown", &HorseInputController::OnRightDown);
    t.Method("OnRightUp", &HorseInputController::OnRightUp);
    t.Method("ShootBtnDown", &HorseInputController::ShootBtnDown);
    t.Method("ShootBtnUp", &HorseInputController::ShootBtnUp);
    t.Method("StopAllActions", &HorseInputController::StopAllActions);
}

void HorseInputController::Start() {
    // The end of a match zeroes the input at once, without waiting for the panel to be disabled.
    GameController::MatchFinidhed->Subscribe(this, [this] { StopAllActions(); });
    TakeOurHorse();
}

void HorseInputController::OnEnable() { TakeOurHorse(); }

void HorseInputController::OnDisable() { StopAllActions(); }

void HorseInputController::TakeOurHorse() {
    GameController* gc = GameController::instance;
    CharacterMotor* me = gc ? gc->OurCharacter() : nullptr;
    // Null on any vehicle that is not a horse, which also hides the shoot button.
    horseController = me ? dynamic_cast<HorseController*>(character::VehicleOf(me)) : nullptr;
    if (shootBtn) shootBtn->SetActive(horseController && horseController->Shootable());
}

void HorseInputController::Update() {
    // The panel may be running before our character is on the horse, so the lookup repeats;
    // without a horse the frame ends here.
    if (!horseController) {
        TakeOurHorse();
        if (!horseController) return;
    }
    // On a phone the key values stay 0, which leaves the buttons in charge.
    if (!GameController::isMobile.get()) {
        keyAccel = engine::Input::GetAxisRaw("Vertical");
        keySteer = engine::Input::GetAxisRaw("Horizontal");
    }
    CopyToHorse();
}

void HorseInputController::CopyToHorse() {
    HorseController* h = horseController.get();
    if (!h) return;
    // Each axis chooses for itself: with accel 1, keyAccel -1, steer 1 and keySteer 0 the horse
    // gets -1 and 1.
    h->SetAccel(keyAccel != 0 ? keyAccel : accel);
    h->SetSteer(keySteer != 0 ? keySteer : steer);
}

void HorseInputController::ShootBtnDown() {
    if (HorseController* h = horseController.get(); h && h->Shootable()) h->StartShoot(1);
}

void HorseInputController::ShootBtnUp() {
    if (HorseController* h = horseController.get(); h && h->Shootable()) h->StopShooting();
}

void HorseInputController::StopAllActions() {
    // All four values must be zero before the copy, or a held button or key would still reach the
    // horse.
    accel = steer = 0;
    keyAccel = keySteer = 0;
    CopyToHorse();
}

}  // namespace game
