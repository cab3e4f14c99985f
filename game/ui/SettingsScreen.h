// Settings: vibration on or off, the interface's language and the player's name. Both are filled from the profile when
// the screen opens; an empty name is never stored, a long one is cut to 13 characters.
#pragma once
#include "engine/core/GameObject.h"
#include "game/ui/BaseScreen.h"

namespace engine {
class InputField;
class Toggle;
}  // namespace engine

namespace game {

class SettingsScreen : public BaseScreen {
    ENGINE_COMPONENT(SettingsScreen, BaseScreen)

    engine::Ref<engine::Toggle> vibroToggle;
    engine::Ref<engine::InputField> nameInput;

    // Shown: the fields take the stored vibration choice and name.
    void OnShow() override;
    void handleVibroChange();
    void handlePlayerNameInput();
    // The language button: the other language, stored, and every shown label follows at once.
    void handleLanguageChange();
    // Back: the previous screen, then the name stored (unless the field is empty).
    void MoveToPreviousScreen() override;

private:
    void StoreName();
};

}  // namespace game
