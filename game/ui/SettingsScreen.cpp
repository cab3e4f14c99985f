/*
 * Fills the vibration toggle and the name field from StorageController when the screen is shown,
 * and writes the player's changes back. The name has two ways into the store, the field's own
 * handler and the way back to the previous screen, and both end in StoreName, which cuts it and
 * copies it to the main menu's field.
 */
#include "game/ui/SettingsScreen.h"

#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Utf8.h"
#include "game/data/StorageController.h"
#include "game/localization/LocalizatioManager.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/ScreenManager.h"

namespace game {

ENGINE_REGISTER(SettingsScreen) {
    t.Field("vibroToggle", &SettingsScreen::vibroToggle);
    t.Field("nameInput", &SettingsScreen::nameInput);
    t.Method("handleVibroChange", &SettingsScreen::handleVibroChange);
    t.Method("handlePlayerNameInput", &SettingsScreen::handlePlayerNameInput);
    t.Method("handleLanguageChange", &SettingsScreen::handleLanguageChange);
}

void SettingsScreen::OnShow() {
    BaseScreen::OnShow();
    // Both fields are set without notifying, so filling them is not taken for a change made by the
    // player.
    if (engine::Toggle* t = vibroToggle.get()) t->SetIsOnWithoutNotify(StorageController::IsVibroAllowed() != 0);
    if (engine::InputField* f = nameInput.get()) f->SetTextWithoutNotify(StorageController::PlayerName());
}

void SettingsScreen::handleVibroChange() {
    if (engine::Toggle* t = vibroToggle.get()) StorageController::SetIsVibroAllowed(t->isOn ? 1 : 0);
}

// A switch between two languages: anything other than Russian leads to Russian.
void SettingsScreen::handleLanguageChange() {
    const bool russian = LocalizatioManager::currentLangKey.get() == LanguageKey::Russian;
    LocalizatioManager::ChooseLanguage(russian ? LanguageKey::English : LanguageKey::Russian);
}

void SettingsScreen::handlePlayerNameInput() {
    engine::InputField* f = nameInput.get();
    // Leaves an empty field empty here; StoreName would put the old name back into it.
    if (!f || f->text().empty()) return;
    engine::Log::Info("handlePlayerNameInput = ", f->text());
    StoreName();
}

// The previous screen may already be on show when the name is stored, which is why StoreName
// writes to the main menu's field directly.
void SettingsScreen::MoveToPreviousScreen() {
    BaseScreen::MoveToPreviousScreen();
    StoreName();
}

void SettingsScreen::StoreName() {
    engine::InputField* f = nameInput.get();
    if (!f) return;
    // An empty field keeps the stored name (it would read as "Player" otherwise).
    if (f->text().empty()) return f->SetTextWithoutNotify(StorageController::PlayerName());
    const std::string name = engine::utf8::Truncate(f->text(), MainMenuScreen::playerNameLength);
    StorageController::SetPlayerName(name);
    // Rewrites the field only when the cut changed the text, so the player sees the name as
    // stored.
    if (name != f->text()) f->SetTextWithoutNotify(name);
    // The main menu's own field shows the new name when it comes back.
    if (ScreenManager* m = ScreenManager::instance; m && m->mainMenuScreen && m->mainMenuScreen->playerNameInput)
        m->mainMenuScreen->playerNameInput->SetTextWithoutNotify(name);
}

}  // namespace game
