// The in-match panel (from the pause panel, in the sandbox) where the player names the save:
// SAVE stores the arrangement under the typed name, " game_" and the time, and closes it.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace game {

class SaveGamePanel : public engine::Behaviour {
    ENGINE_COMPONENT(SaveGamePanel, engine::Behaviour)

    static inline engine::WorldLocal<SaveGamePanel*> instance{nullptr};
    // The title of the last save from this panel (empty when it failed), for the player and the report.
    static inline engine::WorldLocal<std::string> lastSavedTitle;

    engine::Ref<engine::InputField> gameNameInput;
    engine::Ref<engine::Text> resultLabel;

    void Awake() override;
    void OnDestroy() override;
    void Show();
    void Close();
    void OnSaveBtnClick();
};

}  // namespace game
