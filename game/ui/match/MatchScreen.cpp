/*
 * Keeps parts of the match screen in step with the game by polling in Update. The input controller
 * decides which buttons show, and the weapon manager of our character supplies the grenade counts
 * passed to GameWindow.
 */
#include "game/ui/match/MatchScreen.h"

#include "game/controls/GameInputController.h"
#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"
#include "game/ui/match/GameWindow.h"
#include "game/weapons/PlayerWeaponManager.h"

namespace game {

ENGINE_REGISTER(MatchScreen) {
    t.Field("keyLegend", &MatchScreen::keyLegend);
    t.Field("jetpackButton", &MatchScreen::jetpackButton);
    t.Field("cameraDistanceButton", &MatchScreen::cameraDistanceButton);
}

namespace {
void Show(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void MatchScreen::Start() { Show(keyLegend.get(), !GameController::isMobile.get()); }

void MatchScreen::Update() {
    const GameInputController* input = GameInputController::instance;
    // With no input controller both buttons are hidden.
    Show(jetpackButton.get(), input && input->IsActionAvailable(ControlAction::Jetpack));
    Show(cameraDistanceButton.get(), input && input->IsActionAvailable(ControlAction::CameraDistance));
    // The grenade counts follow the local player's weapon manager.
    GameController* gc = GameController::instance;
    PlayerWeaponManager* weapons = character::WeaponsOf(gc ? gc->OurCharacter() : nullptr);
    const int grenades = weapons ? weapons->grenadesCount : 0, smoke = weapons ? weapons->smokeGrenadesCount : 0;
    // The shown counts start at -1, so the first frame differs even from 0 and 0. After that the
    // text is set only on a change.
    if (grenades != shownGrenades_ || smoke != shownSmoke_) {
        if (GameWindow* w = GameWindow::instance) w->SetGrenades(grenades, smoke);
        shownGrenades_ = grenades;
        shownSmoke_ = smoke;
    }
}

}  // namespace game
