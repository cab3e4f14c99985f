// The base of every menu screen: shown and hidden by the screen manager, which records in
// `previousScreen` the screen it was opened from so that Back returns there.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class BaseScreen : public engine::Behaviour {
    ENGINE_COMPONENT(BaseScreen, engine::Behaviour)

    bool isActive = false;  // between its show and its hide
    engine::Ref<BaseScreen> previousScreen;

    // Back: ScreenManager::HideScreen(this).
    virtual void MoveToPreviousScreen();
    // Nothing in the base; screens with a way forward override it.
    virtual void MoveToNextScreen() {}
    // The Back button: MoveToPreviousScreen().
    virtual void OnBackButtonClick();
    // After the screen's object is shown / hidden: sets / clears isActive.
    virtual void OnShow();
    virtual void OnHide();
    // Activates the object, puts it back in place, then OnShow().
    virtual void Show();
    // Deactivates the object, then OnHide().
    virtual void Hide();
};

}  // namespace game
