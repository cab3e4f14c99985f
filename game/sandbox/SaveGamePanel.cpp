/*
 * Passes the typed name to GameSavingManager and lets the returned title decide what the player
 * sees. A title closes the panel, while an empty one means failure and leaves it open with a
 * message.
 */
#include "game/sandbox/SaveGamePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizedLabel.h"
#include "game/sandbox/GameSavingManager.h"

namespace game {

ENGINE_REGISTER(SaveGamePanel) {
    t.Field("gameNameInput", &SaveGamePanel::gameNameInput);
    t.Field("resultLabel", &SaveGamePanel::resultLabel);
    t.Method("Show", &SaveGamePanel::Show);
    t.Method("Close", &SaveGamePanel::Close);
    t.Method("OnSaveBtnClick", &SaveGamePanel::OnSaveBtnClick);
}

void SaveGamePanel::Awake() { instance = this; }

void SaveGamePanel::OnDestroy() {
    // Only the registered panel clears the slot, so one destroyed after a newer one woke does not
    // unregister its successor.
    if (instance.get() == this) instance = nullptr;
}

void SaveGamePanel::Show() { gameObject()->SetActive(true); }
void SaveGamePanel::Close() { gameObject()->SetActive(false); }

void SaveGamePanel::OnSaveBtnClick() {
    const std::string typed = gameNameInput ? gameNameInput->text() : std::string();
    const std::string title = GameSavingManager::SaveCurrentGameWithName(typed);
    *lastSavedTitle = title;
    if (title.empty()) {
        // Kept open: the player sees it did not work and may try again.
        engine::Log::Warning("sandbox: the game could not be saved");
        if (resultLabel) LocalizedLabel::SetKeyOn(resultLabel.get(), "game_not_saved");
        return;
    }
    engine::Log::Info("sandbox: saved as \"", title, "\"");
    // Removes the message of an earlier failed try, which would otherwise still stand there when
    // the panel is shown again.
    if (resultLabel) resultLabel->text.clear();
    Close();
}

}  // namespace game
