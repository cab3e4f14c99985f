// The room browser: the lobby's rooms in pages of 17 rows, a join by a row's press (with the
// password window for a private room), a random join, the way to the game type screen for a
// new room, and two quick creation panels of its own. While shown it keeps the session in the
// lobby and follows the lobby's room list.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/ui/BaseScreen.h"
#include "netservice/protocol/Records.h"

namespace engine {
class Button;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class AvaibleRoomRowItem;
class EnterPasswordPanel;

class GameConnectionScreen : public BaseScreen {
    ENGINE_COMPONENT(GameConnectionScreen, BaseScreen)

    static constexpr float PanelShownSeconds = 1;
    static inline engine::WorldLocal<GameConnectionScreen*> instance{nullptr};

    engine::Ref<engine::Text> netDebugLog;
    engine::Ref<engine::GameObject> RoomRowTemplate;
    engine::Ref<engine::RectTransform> avaiableRoomsScrollContent;
    engine::Ref<engine::InputField> newDeathMatchGameNameInput;
    engine::Ref<engine::InputField> newTFGameNameInput;
    engine::Ref<engine::GameObject> NewDeathmatchGamePanel;
    engine::Ref<engine::GameObject> NewTeamFightGamePanel;
    engine::Ref<engine::GameObject> LoadingPanel;
    engine::Ref<engine::GameObject> NewGameCreationFailedPanel;
    engine::Ref<engine::Transform> CameraPosForThisScreen;
    engine::Ref<engine::GameObject> FailedToJoinRoomWindow;
    engine::Ref<engine::Text> roomsPageIndexLbl;
    engine::Ref<engine::Text> maxRoomsCountLbl;
    int listLength = 17;
    std::vector<engine::Ref<AvaibleRoomRowItem>> avaiableRoomsRowItems;
    std::vector<netservice::RoomListing> rooms;
    std::vector<netservice::RoomListing> bufRooms;
    engine::Ref<EnterPasswordPanel> roomPasswordWindow;
    int pageIndex = 0;
    bool roomsInitialized = false;
    // Buttons that --autoplay presses the way a finger would.
    engine::Ref<engine::Button> createNewGameButton;
    engine::Ref<engine::Button> nextPageButton;
    engine::Ref<engine::Text> teamLabel;  // the side chosen on the team-fight panel

    // When created: the instance.
    void Awake() override;
    // Before the first frame until destroyed: the session's join and connection failures.
    void Start() override;
    void OnDestroy() override;
    // While enabled: the lobby's room list and its joining.
    void OnEnable() override;
    void OnDisable() override;
    // Busy, connecting, the camera's pose, the list drawn anew.
    void OnShow() override;
    void OnHide() override;

    void PrintLog(const std::string& log);
    void PagingNextBtn(int sign);
    void OnJoinRandomBtn();
    void OnCancelConnectingBtn();
    void OnLoadSavedGameBtn();
    void OnCreateNewGameBtn();
    void CreateNewGame();
    void CancelNewGameCreation();
    void SetNewGamePlayerTeamID_A();
    void SetNewGamePlayerTeamID_B();
    void OnNewGameCreationFailed();
    void OnBackButtonClick() override;
    // Ours: the buttons that open the two creation panels, with their mode.
    void OpenNewDeathmatchPanel();
    void OpenNewTeamFightPanel();

    void OnRoomListUpdate(const std::vector<netservice::RoomListing>& list);
    void OnJoinedLobby();
    void OnRoomClicked(const std::string& roomName);
    void OnNetworkJoinRoomFailed();
    void OnConnectionToNetworkFailed();
    void DrawRoomsList();
    // The screen's busy overlay.
    void SetBusy(bool busy);
    bool busy() const;

    int PageCount() const;
    // The rooms the current page shows, in row order.
    std::vector<const netservice::RoomListing*> PageRooms() const;
    bool FailedToJoinShown() const;
    bool CreationFailedShown() const;
    // The shown row of a room, if its page is up.
    AvaibleRoomRowItem* RowOf(const std::string& roomName) const;

private:
    void ReturnRows();
    AvaibleRoomRowItem* TakeRow();
    engine::Routine ShowFor(engine::GameObject* panel, float seconds);
    bool ShowsAllRooms() const;

    std::vector<engine::GameObject*> pool_;  // rows not on show
    std::vector<std::string> rowRooms_;      // the room of each row on show
};

}  // namespace game
