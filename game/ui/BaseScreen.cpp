/*
 * Gives menu screens their default show, hide and Back behaviour. Show and Hide switch the object
 * first and run the OnShow or OnHide hook after it, while Back goes to the screen manager, which
 * calls Hide here in turn.
 */
#include "game/ui/BaseScreen.h"

#include "engine/ui/RectTransform.h"
#include "game/ui/ScreenManager.h"

namespace game {

ENGINE_REGISTER(BaseScreen) {
    t.Method("MoveToPreviousScreen", &BaseScreen::MoveToPreviousScreen);
    t.Method("MoveToNextScreen", &BaseScreen::MoveToNextScreen);
    t.Method("OnBackButtonClick", &BaseScreen::OnBackButtonClick);
}

void BaseScreen::MoveToPreviousScreen() {
    // Without a manager Back does nothing and the screen stays shown.
    if (ScreenManager* m = ScreenManager::instance) m->HideScreen(this);
}

void BaseScreen::OnBackButtonClick() { MoveToPreviousScreen(); }

void BaseScreen::OnShow() { isActive = true; }
void BaseScreen::OnHide() { isActive = false; }

void BaseScreen::Show() {
    gameObject()->SetActive(true);
    // Screens may wait off to the side in the layout; shown, they sit on their anchors.
    if (auto* rect = GetComponent<engine::RectTransform>()) rect->anchoredPosition = {};
    else transform()->SetLocalPosition({});
    OnShow();
}

void BaseScreen::Hide() {
    gameObject()->SetActive(false);
    OnHide();
}

}  // namespace game
