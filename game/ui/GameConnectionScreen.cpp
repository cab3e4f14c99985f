/*
 * Keeps a local copy of the lobby's rooms and draws one page of it with pooled rows. Room list
 * updates are merged into rooms, DrawRoomsList filters that into bufRooms, and the rows, the page
 * count and the click lookup all work from bufRooms. A press on a row, the random join and the
 * creation panels hand over to MultiplayerController and raise the busy overlay; the answers
 * return as events that lower it or show a failure window. Network list events are held only while
 * enabled, the controller's events from Start to OnDestroy.
 */
#include "game/ui/GameConnectionScreen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizedLabel.h"
#include "game/shop/AdsController.h"
#include "game/data/DataModel.h"
#include "game/data/EnumText.h"
#include "game/data/GameModes.h"
#include "game/data/StorageController.h"
#include "game/net/MultiplayerController.h"
#include "game/net/RoomProps.h"
#include "game/ui/AvaibleRoomRowItem.h"
#include "game/ui/EnterPasswordPanel.h"
#include "game/ui/GameTypeSelectScreen.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/ScreenManager.h"
#include "netservice/client/Network.h"

namespace game {

ENGINE_REGISTER(GameConnectionScreen) {
    t.Field("netDebugLog", &GameConnectionScreen::netDebugLog);
    t.Field("RoomRowTemplate", &GameConnectionScreen::RoomRowTemplate);
    t.Field("avaiableRoomsScrollContent", &GameConnectionScreen::avaiableRoomsScrollContent);
    t.Field("newDeathMatchGameNameInput", &GameConnectionScreen::newDeathMatchGameNameInput);
    t.Field("newTFGameNameInput", &GameConnectionScreen::newTFGameNameInput);
    t.Field("NewDeathmatchGamePanel", &GameConnectionScreen::NewDeathmatchGamePanel);
    t.Field("NewTeamFightGamePanel", &GameConnectionScreen::NewTeamFightGamePanel);
    t.Field("LoadingPanel", &GameConnectionScreen::LoadingPanel);
    t.Field("NewGameCreationFailedPanel", &GameConnectionScreen::NewGameCreationFailedPanel);
    t.Field("CameraPosForThisScreen", &GameConnectionScreen::CameraPosForThisScreen);
    t.Field("FailedToJoinRoomWindow", &GameConnectionScreen::FailedToJoinRoomWindow);
    t.Field("roomsPageIndexLbl", &GameConnectionScreen::roomsPageIndexLbl);
    t.Field("maxRoomsCountLbl", &GameConnectionScreen::maxRoomsCountLbl);
    // PageCount divides by this value, so the range must not begin below 1.
    t.Field("listLength", &GameConnectionScreen::listLength).Range(1, 100);
    t.Field("roomPasswordWindow", &GameConnectionScreen::roomPasswordWindow);
    t.Field("createNewGameButton", &GameConnectionScreen::createNewGameButton);
    t.Field("nextPageButton", &GameConnectionScreen::nextPageButton);
    t.Field("teamLabel", &GameConnectionScreen::teamLabel);
    t.Method("PagingNextBtn", &GameConnectionScreen::PagingNextBtn);
    t.Method("OnJoinRandomBtn", &GameConnectionScreen::OnJoinRandomBtn);
    t.Method("OnCancelConnectingBtn", &GameConnectionScreen::OnCancelConnectingBtn);
    t.Method("OnLoadSavedGameBtn", &GameConnectionScreen::OnLoadSavedGameBtn);
    t.Method("OnCreateNewGameBtn", &GameConnectionScreen::OnCreateNewGameBtn);
    t.Method("CreateNewGame", &GameConnectionScreen::CreateNewGame);
    t.Method("CancelNewGameCreation", &GameConnectionScreen::CancelNewGameCreation);
    t.Method("SetNewGamePlayerTeamID_A", &GameConnectionScreen::SetNewGamePlayerTeamID_A);
    t.Method("SetNewGamePlayerTeamID_B", &GameConnectionScreen::SetNewGamePlayerTeamID_B);
    t.Method("OnNewGameCreationFailed", &GameConnectionScreen::OnNewGameCreationFailed);
    t.Method("OpenNewDeathmatchPanel", &GameConnectionScreen::OpenNewDeathmatchPanel);
    t.Method("OpenNewTeamFightPanel", &GameConnectionScreen::OpenNewTeamFightPanel);
}

namespace {
// Null when there is no current world, so OnEnable and OnDisable both check the result before
// touching the events.
netservice::Network* Net() {
    engine::World* w = engine::World::Current();
    return w ? &netservice::Network::Of(*w) : nullptr;
}
void SetShown(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

void GameConnectionScreen::Awake() { instance = this; }

void GameConnectionScreen::Start() {
    MultiplayerController* mc = MultiplayerController::instance;
    if (!mc) return;
    mc->NetworkJoinRoomFailed.Subscribe(this, [this] { OnNetworkJoinRoomFailed(); });
    mc->ConnectionFailed.Subscribe(this, [this] { OnConnectionToNetworkFailed(); });
    // The isActive test sits here because OnNewGameCreationFailed, which is also registered as a
    // method of its own, does not make it. The join and connection handlers above test it
    // themselves.
    mc->NetworkCreateRoomFailed.Subscribe(this, [this] {
        if (isActive) OnNewGameCreationFailed();
    });
    MultiplayerController::LogPrinted->Subscribe(this, [this](const std::string& line) { PrintLog(line); });
}

void GameConnectionScreen::OnDestroy() {
    // Cleared only while it still points here; another screen whose Awake ran later would
    // otherwise lose its registration.
    if (instance.get() == this) instance = nullptr;
    // LogPrinted is reached without a controller instance, so this is dropped even when the
    // controller is already gone.
    MultiplayerController::LogPrinted->Unsubscribe(this);
    if (MultiplayerController* mc = MultiplayerController::instance) {
        mc->NetworkJoinRoomFailed.Unsubscribe(this);
        mc->ConnectionFailed.Unsubscribe(this);
        mc->NetworkCreateRoomFailed.Unsubscribe(this);
    }
}

void GameConnectionScreen::OnEnable() {
    netservice::Network* net = Net();
    if (!net) return;
    net->roomListUpdated.Subscribe(this, [this](const std::vector<netservice::RoomListing>& l) { OnRoomListUpdate(l); });
    net->joinedLobby.Subscribe(this, [this] { OnJoinedLobby(); });
}

void GameConnectionScreen::OnDisable() {
    netservice::Network* net = Net();
    if (!net) return;
    net->roomListUpdated.Unsubscribe(this);
    net->joinedLobby.Unsubscribe(this);
}

void GameConnectionScreen::OnShow() {
    BaseScreen::OnShow();
    // The overlay goes up before the connect, so that a lobby answer arriving during the call
    // could still take it down. In the other order the overlay would be raised after the answer
    // and stay.
    SetBusy(true);
    if (MultiplayerController* mc = MultiplayerController::instance) mc->ConnectToNetwork();
    ScreenManager* m = ScreenManager::instance;
    engine::Camera* cam = m ? m->MenuCamera() : engine::Camera::main();
    if (cam && CameraPosForThisScreen) {
        cam->transform()->SetPosition(CameraPosForThisScreen->position());
        cam->transform()->SetRotation(CameraPosForThisScreen->rotation());
    }
    SetShown(FailedToJoinRoomWindow.get(), false);
    SetShown(NewGameCreationFailedPanel.get(), false);
    if (EnterPasswordPanel* p = roomPasswordWindow.get()) p->CloseWindow();
    ReturnRows();
    DrawRoomsList();
}

void GameConnectionScreen::OnHide() {
    BaseScreen::OnHide();
    SetBusy(false);
    // The list is not kept while the screen is hidden, so the next OnShow draws only rooms
    // reported since then. roomsInitialized stays true, and later updates are merged into the
    // emptied list.
    rooms.clear();
}

void GameConnectionScreen::PrintLog(const std::string& log) {
    if (engine::Text* label = netDebugLog.get()) label->text = log;
}

void GameConnectionScreen::SetBusy(bool shown) { SetShown(LoadingPanel.get(), shown); }
// The overlay object itself holds the busy state; there is no separate flag to keep in step.
// Without a LoadingPanel the screen never counts as busy.
bool GameConnectionScreen::busy() const { return LoadingPanel && LoadingPanel->activeSelf(); }

void GameConnectionScreen::OnJoinedLobby() {
    if (isActive) SetBusy(false);
}

// The first list is taken whole and each later one is treated as changes, matched by room name: a
// known room is overwritten, a new one appended, and rooms not mentioned stay. For example,
// holding A and B and receiving B as removed plus C leaves A and C. The erase comes after the
// merge because a removal arrives as an ordinary entry and must first replace the stored room.
void GameConnectionScreen::OnRoomListUpdate(const std::vector<netservice::RoomListing>& list) {
    if (!roomsInitialized) {
        rooms = list;
        roomsInitialized = true;
    } else {
        for (const netservice::RoomListing& r : list) {
            auto it = std::find_if(rooms.begin(), rooms.end(), [&](const auto& x) { return x.name == r.name; });
            if (it != rooms.end()) *it = r;
            else rooms.push_back(r);
        }
    }
    // Gone rooms come with a player limit of 0.
    std::erase_if(rooms, [](const netservice::RoomListing& r) { return r.maxPlayers == 0 || r.removed; });
    DrawRoomsList();
}

bool GameConnectionScreen::ShowsAllRooms() const {
    const StorageController* store = StorageController::instance;
    return store && store->isDevelopmentBuild;
}

void GameConnectionScreen::ReturnRows() {
    // Rows go into the pool last to first because TakeRow takes from its back. The object that
    // showed the first row is thus the first one reused, and a redraw keeps rows on the same
    // objects.
    for (auto it = avaiableRoomsRowItems.rbegin(); it != avaiableRoomsRowItems.rend(); ++it) {
        AvaibleRoomRowItem* row = it->get();
        if (!row) continue;
        // The listener holds the name of the room the row showed. Left in place, a reused row
        // would also act on its former room when pressed.
        if (auto* b = row->GetComponent<engine::Button>()) b->onClick.RemoveAllListeners();
        row->gameObject()->SetActive(false);
        pool_.push_back(row->gameObject());
    }
    avaiableRoomsRowItems.clear();
    // rowRooms_ and avaiableRoomsRowItems are matched by index, so they are always emptied
    // together.
    rowRooms_.clear();
}

// Reuses a pooled row before creating one from the template, so the number of row objects grows
// only to the largest page drawn. Returns null when there is neither a pooled row nor a template,
// or when the object has no AvaibleRoomRowItem.
AvaibleRoomRowItem* GameConnectionScreen::TakeRow() {
    engine::GameObject* o = nullptr;
    if (!pool_.empty()) {
        o = pool_.back();
        pool_.pop_back();
    } else if (engine::GameObject* rowTemplate = RoomRowTemplate.get()) {
        o = engine::Instantiate(rowTemplate, avaiableRoomsScrollContent ? avaiableRoomsScrollContent->transform() : transform());
        o->name = "Row";
    }
    if (!o) return nullptr;
    // Moving each taken row to the end puts the rows in the order they are taken, whatever order
    // the pooled objects had under their parent.
    o->transform()->SetAsLastSibling();
    o->transform()->SetLocalScale({1, 1, 1});
    o->SetActive(true);
    return o->GetComponent<AvaibleRoomRowItem>();
}

// Rebuilds the page from scratch: old rows go back to the pool first, then rooms is copied and
// filtered, and only then are pages counted, since PageCount reads bufRooms. Filtering the copy
// leaves rooms complete for the next merge. With 40 rooms and 17 to a page, index 2 draws rooms 34
// to 39.
void GameConnectionScreen::DrawRoomsList() {
    ReturnRows();
    bufRooms = rooms;
    if (!ShowsAllRooms()) {
        // Capture-the-flag rooms stay hidden until this build plays that mode.
        const bool flagsPlayable = GameModes::IsPlayable(GameMode::CaptureFlag);
        std::erase_if(bufRooms, [&](const netservice::RoomListing& r) {
            const auto it = r.properties.find(RoomProps::Mode);
            // A room without a mode property gives no value here and is not taken for a flag room,
            // so only being full can hide it.
            const auto md = RoomProps::ReadByte(it == r.properties.end() ? nullptr : &it->second);
            const bool flags = md && *md == static_cast<int>(GameMode::CaptureFlag);
            return AvaibleRoomRowItem::IsFull(r) || (flags && !flagsPlayable);
        });
    }
    const int pages = PageCount();
    // Paging past the end wraps to the first page, which also covers a list that shrank under the
    // current page. With 3 pages, index 3 gives 4 > 3 and becomes 0. An empty list has 0 pages and
    // keeps index 0, so the labels read 1 and 0.
    if (pageIndex + 1 > pages) pageIndex = 0;
    const int count = static_cast<int>(bufRooms.size());
    for (int i = listLength * pageIndex; i < listLength * (pageIndex + 1) && i < count; ++i) {
        AvaibleRoomRowItem* row = TakeRow();
        if (!row) break;
        const netservice::RoomListing& room = bufRooms[static_cast<std::size_t>(i)];
        row->SetData(room);
        avaiableRoomsRowItems.emplace_back(row);
        rowRooms_.push_back(room.name);
        if (auto* b = row->GetComponent<engine::Button>()) {
            // The listener keeps its own copy of the name, because the next draw replaces bufRooms
            // and would leave a reference into it dangling.
            const std::string name = room.name;
            b->onClick.AddListener(this, [this, name] { OnRoomClicked(name); });
            // This matters when ShowsAllRooms skips the filter: full rooms are then listed, but
            // their rows cannot be pressed.
            b->interactable = !AvaibleRoomRowItem::IsFull(room);
        }
    }
    if (roomsPageIndexLbl) roomsPageIndexLbl->text = std::to_string(pageIndex + 1);
    if (maxRoomsCountLbl) maxRoomsCountLbl->text = std::to_string(pages);
}

// Rounds up, so a partly filled last page counts: 34 rooms at 17 give 50 / 17 = 2, and 35 give 51
// / 17 = 3.
int GameConnectionScreen::PageCount() const {
    const int n = static_cast<int>(bufRooms.size());
    return (n + listLength - 1) / listLength;
}

// The pointers lead into bufRooms and are valid only until the next DrawRoomsList, which refills
// it.
std::vector<const netservice::RoomListing*> GameConnectionScreen::PageRooms() const {
    std::vector<const netservice::RoomListing*> out;
    for (const std::string& name : rowRooms_)
        for (const auto& r : bufRooms)
            if (r.name == name) {
                out.push_back(&r);
                break;
            }
    return out;
}

AvaibleRoomRowItem* GameConnectionScreen::RowOf(const std::string& roomName) const {
    for (std::size_t i = 0; i < rowRooms_.size() && i < avaiableRoomsRowItems.size(); ++i)
        if (rowRooms_[i] == roomName) return avaiableRoomsRowItems[i].get();
    return nullptr;
}

// Only the lower end is held here; DrawRoomsList deals with an index past the last page. Going
// back from the first page therefore stays there, while going forward from the last one wraps
// round.
void GameConnectionScreen::PagingNextBtn(int sign) {
    pageIndex = std::max(0, pageIndex + sign);
    DrawRoomsList();
}

void GameConnectionScreen::OnRoomClicked(const std::string& roomName) {
    auto it = std::find_if(bufRooms.begin(), bufRooms.end(), [&](const auto& r) { return r.name == roomName; });
    // The room is looked up again at the time of the press, and one that has left the list or
    // filled up is ignored.
    if (it == bufRooms.end() || AvaibleRoomRowItem::IsFull(*it)) return;
    const netservice::RoomListing room = *it;
    // The room's mode before anything else: a password asked for changes nothing about it.
    const auto md = RoomProps::ReadByte(room.properties.count(RoomProps::Mode) ? &room.properties.at(RoomProps::Mode) : nullptr);
    // The mode byte comes from the room's properties, so a value outside the enum is dropped and
    // gameType keeps what it had.
    if (md && IsDefinedEnum<GameMode>(*md)) MultiplayerController::gameType = static_cast<GameMode>(*md);
    if (AvaibleRoomRowItem::IsLocked(room)) {
        if (EnterPasswordPanel* p = roomPasswordWindow.get()) p->Show(room);
        return;
    }
    SetBusy(true);
    if (MultiplayerController* mc = MultiplayerController::instance) mc->JoinRandomRoomWithThisName(room.name);
}

void GameConnectionScreen::OnJoinRandomBtn() {
    SetBusy(true);
    if (MultiplayerController* mc = MultiplayerController::instance) mc->JoinRandomRoom();
}

void GameConnectionScreen::OnCancelConnectingBtn() {
    if (MultiplayerController* mc = MultiplayerController::instance) mc->DisconnectFromNetwork();
    SetBusy(false);
    ScreenManager* m = ScreenManager::instance;
    if (!m) return;
    m->ShowLoading(false);
    if (m->mainMenuScreen) m->ShowScreen(m->mainMenuScreen.get());
}

void GameConnectionScreen::OnLoadSavedGameBtn() {
    ScreenManager* m = ScreenManager::instance;
    if (m && m->loadSavedGameScreen) m->ShowScreen(m->loadSavedGameScreen.get());
}

void GameConnectionScreen::OnCreateNewGameBtn() {
    ScreenManager* m = ScreenManager::instance;
    if (!m || !m->gameTypeSelectScreen) return;
    // The flag is cleared before ShowScreen, so the game type screen is already set for an online
    // game when it appears.
    if (auto* screen = dynamic_cast<GameTypeSelectScreen*>(m->gameTypeSelectScreen.get())) screen->offlineGame = false;
    m->ShowScreen(m->gameTypeSelectScreen.get());
}

void GameConnectionScreen::OpenNewDeathmatchPanel() {
    MultiplayerController::gameType = GameMode::PvP;
    SetShown(NewTeamFightGamePanel.get(), false);
    SetShown(NewDeathmatchGamePanel.get(), true);
}

// Clears any side chosen earlier, along with its label, so reopening the panel does not carry over
// an old choice. gameType is set here because CreateNewGame reads it to pick the name field and
// the map.
void GameConnectionScreen::OpenNewTeamFightPanel() {
    MultiplayerController::gameType = GameMode::TeamFight;
    MultiplayerController::playerSelectedTeamID = TeamID::None;
    LocalizedLabel::SetKeyOn(teamLabel.get(), "side_chosen_in_match");
    SetShown(NewDeathmatchGamePanel.get(), false);
    SetShown(NewTeamFightGamePanel.get(), true);
}

// Fills in the controller's room name and map before asking for the room, since the request uses
// the selected parameters. If the mode has no maps at all, the earlier selection stays as it was.
void GameConnectionScreen::CreateNewGame() {
    MultiplayerController* mc = MultiplayerController::instance;
    if (!mc) return;
    const GameMode mode = MultiplayerController::gameType.get();
    if (mode == GameMode::PvP && newDeathMatchGameNameInput) mc->newGameRoomName = newDeathMatchGameNameInput->text();
    else if (GameModes::IsTeamMode(mode) && newTFGameNameInput) mc->newGameRoomName = newTFGameNameInput->text();
    // The last map chosen may not fit this mode (a house is no team-fight map): the mode's first then.
    if (const DataModel* data = DataModel::instance; data && !GameModes::WhyNot(*data, mode, mc->selectedMapID).empty()) {
        const auto maps = GameModes::MapsFor(*data, mode);
        if (!maps.empty()) mc->selectedMapID = maps.front()->mapID;
    }
    mc->CreateRoomWithSelectedParams(false);
    // Despite its name this only hides the two creation panels; the request just made goes on.
    CancelNewGameCreation();
    SetBusy(true);
}

void GameConnectionScreen::CancelNewGameCreation() {
    SetShown(NewDeathmatchGamePanel.get(), false);
    SetShown(NewTeamFightGamePanel.get(), false);
}

void GameConnectionScreen::SetNewGamePlayerTeamID_A() {
    MultiplayerController::playerSelectedTeamID = TeamID::TeamA;
    LocalizedLabel::SetKeyOn(teamLabel.get(), "side_team_a");
}

void GameConnectionScreen::SetNewGamePlayerTeamID_B() {
    MultiplayerController::playerSelectedTeamID = TeamID::TeamB;
    LocalizedLabel::SetKeyOn(teamLabel.get(), "side_team_b");
}

engine::Routine GameConnectionScreen::ShowFor(engine::GameObject* panel, float seconds) {
    // The panel is held in a Ref across the wait and read again afterwards, and SetShown accepts
    // null.
    engine::Ref<engine::GameObject> shown(panel);
    SetShown(panel, true);
    co_await engine::Seconds(seconds);
    SetShown(shown.get(), false);
}

void GameConnectionScreen::OnNewGameCreationFailed() {
    SetBusy(false);
    if (NewGameCreationFailedPanel) StartRoutine(ShowFor(NewGameCreationFailedPanel.get(), PanelShownSeconds));
}

// The overlays are lowered before the cause is looked at, because every outcome needs them gone:
// the player either types the password again or sees the failure window for PanelShownSeconds.
void GameConnectionScreen::OnNetworkJoinRoomFailed() {
    if (!isActive) return;
    if (ScreenManager* m = ScreenManager::instance) m->ShowLoading(false);
    SetBusy(false);
    MultiplayerController* mc = MultiplayerController::instance;
    EnterPasswordPanel* panel = roomPasswordWindow.get();
    // A refused password keeps the window open with its marker; any other refusal closes it.
    if (panel && panel->IsShown() && mc && mc->lastJoinError == netservice::ErrorCode::WrongPassword)
        return panel->OnWrongPassword();
    if (panel && panel->IsShown()) panel->CloseWindow();
    if (FailedToJoinRoomWindow) StartRoutine(ShowFor(FailedToJoinRoomWindow.get(), PanelShownSeconds));
}

void GameConnectionScreen::OnConnectionToNetworkFailed() {
    if (!isActive) return;
    ScreenManager* m = ScreenManager::instance;
    if (!m) return;
    // Without a ScreenManager there is no menu to return to, so the handler has already left by
    // this point.
    m->ShowLoading(false);
    if (m->mainMenuScreen) m->ShowScreen(m->mainMenuScreen.get());
}

void GameConnectionScreen::OnBackButtonClick() {
    BaseScreen::OnBackButtonClick();
    SetBusy(false);
    AdsController::ShowAdsOnMenuBtnsClick();
}

bool GameConnectionScreen::FailedToJoinShown() const { return FailedToJoinRoomWindow && FailedToJoinRoomWindow->activeSelf(); }
bool GameConnectionScreen::CreationFailedShown() const {
    return NewGameCreationFailedPanel && NewGameCreationFailedPanel->activeSelf();
}

}  // namespace game
