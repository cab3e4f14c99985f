// Before a room is made: the game mode, the map (only those that fit the mode), the room size,
// a title and a password; Create hands them to the session controller. Opened from the room
// browser for an online room, or from the main menu's offline button for a local one.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/data/GameEnums.h"
#include "game/ui/BaseScreen.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace game {

class GameModeSelectionMenu;
class MapItemButton;

class GameTypeSelectScreen : public BaseScreen {
    ENGINE_COMPONENT(GameTypeSelectScreen, BaseScreen)

    static constexpr float FailureShownSeconds = 2;

    engine::Ref<engine::Text> playersCountLabel;
    engine::Ref<engine::InputField> gameTitleInput;
    engine::Ref<engine::InputField> passwordInput;
    engine::Ref<engine::GameObject> MapItemButtonTemplate;
    engine::Ref<engine::Transform> mapsContainer;
    int playersCount = 10;
    int maxPlayersCount = 10;
    engine::Ref<GameModeSelectionMenu> gameModeSelectionMenu;
    std::vector<engine::Ref<MapItemButton>> mapItems;

    // Ours: a local room (the main menu's offline button) or one on the service (the browser).
    bool offlineGame = false;
    engine::Ref<engine::GameObject> onlineOnly;  // title, password and size: not for a local room
    engine::Ref<engine::Text> headerLabel;
    engine::Ref<engine::Button> createButton;
    engine::Ref<engine::Button> plusButton;
    engine::Ref<engine::Button> minusButton;
    engine::Ref<engine::GameObject> creationFailedPanel;
    engine::Ref<engine::Text> creationFailedText;

    // Before the first frame until destroyed: the session's failures.
    void Start() override;
    void OnDestroy() override;
    // The base show, the mode callback, the map list and the room size.
    void OnShow() override;
    void OnHide() override;

    void GameModeSelected(GameMode mode);
    void CreateMapsList();
    void PlusUpPlayersCount();
    void MinusUpPlayersCount();
    void CreateGameBtnClick();
    void OnNetworkCreateRoomFailed();

    // The map button the session's selected map stands on, if shown.
    MapItemButton* SelectedMapItem() const;
    MapItemButton* MapItemOf(MapID map) const;

private:
    void WriteCount();
    void Failed(const std::string& why);
    engine::Routine ShowFailure(std::string why);
    void BackToMenu();
    bool waiting_ = false;  // Create was pressed and no room or refusal came yet
};

}  // namespace game
