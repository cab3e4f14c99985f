#include "game/ui/match/MatchScreen.h"

#include "game/controls/GameInputController.h"
#include "game/match/GameController.h"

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
    Show(jetpackButton.get(), input && input->IsActionAvailable(ControlAction::Jetpack));
    Show(cameraDistanceButton.get(), input && input->IsActionAvailable(ControlAction::CameraDistance));
}

}  // namespace game
