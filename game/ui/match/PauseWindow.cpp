/*
 * Opens and closes with its own object: OnEnable resets the panel, and OnResume switches the
 * object off, which clears isOpened through OnDisable.
 */
#include "game/ui/match/PauseWindow.h"

#include "engine/ui/UiTweens.h"
#include "game/match/GameController.h"

namespace game {

namespace {
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

ENGINE_REGISTER(PauseWindow) {
    t.Field("saveGamePanel", &PauseWindow::saveGamePanel);
    t.Field("saveGameButton", &PauseWindow::saveGameButton);
    t.Method("OpenSaveGamePanel", &PauseWindow::OpenSaveGamePanel);
    t.Method("OnLoadMenu", &PauseWindow::OnLoadMenu);
    t.Method("OnResume", &PauseWindow::OnResume);
}

void PauseWindow::Awake() { instance = this; }

void PauseWindow::OnDestroy() {
    // Another window that has since become the instance is kept.
    if (instance.get() == this) instance = nullptr;
}

void PauseWindow::OnLoadMenu() {
    if (GameController* gc = GameController::instance) gc->GoToMainMenu();
}

void PauseWindow::OnEnable() {
    isOpened = true;
    SetOn(saveGameButton.get(), GameController::gameType() == GameMode::Sandbox);
    // Closed on each opening, so a save panel left open at the last resume does not reappear.
    SetOn(saveGamePanel.get(), false);
}

void PauseWindow::OnResume() { SetOn(gameObject(), false); }

void PauseWindow::ShowSaveGamePanel(bool show) { SetOn(saveGamePanel.get(), show); }

}  // namespace game
