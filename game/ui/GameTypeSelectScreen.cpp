/*
 * Turns the player's choices into a room: the mode decides which maps are listed, pressing a map
 * button stores its ID in the session, and Create passes title, size and password to the session
 * controller. Mode and selected map live in MultiplayerController, so the menu callback and the
 * list builder read and write them there and this class keeps only the buttons and the player
 * count. Create sets waiting_ and the loading display; a subscribed failure event ends both.
 * offlineGame must be set before the screen is shown, because OnShow picks the title and the
 * online-only controls from it.
 */
#include "game/ui/GameTypeSelectScreen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizatioManager.h"
#include "game/localization/LocalizedLabel.h"
#include "game/data/DataModel.h"
#include "game/data/GameModes.h"
#include "game/net/MultiplayerController.h"
#include "game/ui/GameModeSelectionMenu.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/MapItemButton.h"
#include "game/ui/ScreenManager.h"

namespace game {

// The strings are separate from the member names: renaming a member leaves its registered name as
// it was.
ENGINE_REGISTER(GameTypeSelectScreen) {
    t.Field("playersCountLabel", &GameTypeSelectScreen::playersCountLabel);
    t.Field("gameTitleInput", &GameTypeSelectScreen::gameTitleInput);
    t.Field("passwordInput", &GameTypeSelectScreen::passwordInput);
    t.Field("MapItemButtonTemplate", &GameTypeSelectScreen::MapItemButtonTemplate);
    t.Field("mapsContainer", &GameTypeSelectScreen::mapsContainer);
    t.Field("gameModeSelectionMenu", &GameTypeSelectScreen::gameModeSelectionMenu);
    t.Field("onlineOnly", &GameTypeSelectScreen::onlineOnly);
    t.Field("headerLabel", &GameTypeSelectScreen::headerLabel);
    t.Field("createButton", &GameTypeSelectScreen::createButton);
    t.Field("plusButton", &GameTypeSelectScreen::plusButton);
    t.Field("minusButton", &GameTypeSelectScreen::minusButton);
    t.Field("creationFailedPanel", &GameTypeSelectScreen::creationFailedPanel);
    t.Field("creationFailedText", &GameTypeSelectScreen::creationFailedText);
    t.Method("PlusUpPlayersCount", &GameTypeSelectScreen::PlusUpPlayersCount);
    t.Method("MinusUpPlayersCount", &GameTypeSelectScreen::MinusUpPlayersCount);
    t.Method("CreateGameBtnClick", &GameTypeSelectScreen::CreateGameBtnClick);
}

// Subscriptions are keyed by this, which is how OnDestroy finds them again. They last while the
// screen is hidden, so each handler tests isActive before it shows anything.
void GameTypeSelectScreen::Start() {
    MultiplayerController* mc = MultiplayerController::instance;
    if (!mc) return;
    mc->NetworkCreateRoomFailed.Subscribe(this, [this] { OnNetworkCreateRoomFailed(); });
    // Ours: every failure reaches the screen that is showing.
    mc->NetworkJoinRoomFailed.Subscribe(this, [this] {
        // waiting_ limits this to a failure that follows a press of Create; a refused join at
        // another time is not reported here.
        if (isActive && waiting_) Failed(LocalizatioManager::GetStringByKey("map_not_loaded_msg"));
    });
    mc->ConnectionFailed.Subscribe(this, [this] {
        if (isActive) BackToMenu();
    });
}

// The handlers capture this and must not outlive it. The controller may be gone first, hence the
// test.
void GameTypeSelectScreen::OnDestroy() {
    if (MultiplayerController* mc = MultiplayerController::instance) {
        mc->NetworkCreateRoomFailed.Unsubscribe(this);
        mc->NetworkJoinRoomFailed.Unsubscribe(this);
        mc->ConnectionFailed.Unsubscribe(this);
    }
}

void GameTypeSelectScreen::OnShow() {
    BaseScreen::OnShow();
    // A press from an earlier visit no longer counts, so its late failure cannot open the panel
    // now.
    waiting_ = false;
    if (creationFailedPanel) creationFailedPanel->SetActive(false);
    if (onlineOnly) onlineOnly->SetActive(!offlineGame);
    LocalizedLabel::SetKeyOn(headerLabel.get(), offlineGame ? "offline_game_screen_title" : "new_game_screen_title");
    if (GameModeSelectionMenu* menu = gameModeSelectionMenu.get()) {
        menu->OnGameModeSelected = [this](GameMode mode) { GameModeSelected(mode); };
        // The highlight follows the session's mode; one the menu does not offer becomes a team fight.
        if (!GameModes::IsPlayable(MultiplayerController::gameType.get())) MultiplayerController::gameType = GameMode::TeamFight;
        // Follows the correction above, so the highlight and the map list built next agree on the
        // mode.
        menu->ShowSelected(MultiplayerController::gameType.get());
    }
    CreateMapsList();
    MultiplayerController* mc = MultiplayerController::instance;
    // The count starts at the limit, so plus changes nothing until minus has been pressed.
    playersCount = maxPlayersCount = mc ? mc->RoomSizeLimit() : MultiplayerController::DefaultRoomPlayers;
    WriteCount();
}

void GameTypeSelectScreen::OnHide() {
    BaseScreen::OnHide();
    waiting_ = false;
}

void GameTypeSelectScreen::GameModeSelected(GameMode mode) {
    MultiplayerController::gameType = mode;
    CreateMapsList();
}

// Rebuilds the list from nothing for the session's current mode. The old buttons go first, so a
// missing model, controller or template leaves an empty list, not buttons of the former mode.
void GameTypeSelectScreen::CreateMapsList() {
    for (auto it = mapItems.rbegin(); it != mapItems.rend(); ++it) {
        MapItemButton* item = it->get();
        if (!item) continue;
        // The listener holds a raw pointer to this item, so it is dropped before the item is
        // destroyed.
        if (auto* b = item->GetComponent<engine::Button>()) b->onClick.RemoveAllListeners();
        engine::DestroyImmediate(item->gameObject());
    }
    mapItems.clear();
    DataModel* data = DataModel::instance;
    MultiplayerController* mc = MultiplayerController::instance;
    engine::GameObject* itemTemplate = MapItemButtonTemplate.get();
    if (!data || !mc || !itemTemplate) return;
    const std::vector<const Map*> maps = GameModes::MapsFor(*data, MultiplayerController::gameType.get());
    if (maps.empty()) {
        engine::Log::Warning("no map in the catalogue fits ", static_cast<int>(MultiplayerController::gameType.get()));
        return;
    }
    // The first fitting map is chosen at once, so Create works without a press on the list.
    mc->selectedMapID = maps.front()->mapID;
    for (const Map* map : maps) {
        engine::GameObject* o = engine::Instantiate(itemTemplate, mapsContainer ? mapsContainer.get() : transform());
        o->name = "Map_" + map->SceneName();
        // Switched on explicitly, so the copy shows even when the template is kept inactive.
        o->SetActive(true);
        o->transform()->SetLocalScale({1, 1, 1});
        MapItemButton* item = o->GetComponent<MapItemButton>();
        if (!item) continue;
        item->mapID = map->mapID;
        item->SetIcon(map->icon);
        item->SetName(map->name);
        item->Select(false);
        mapItems.emplace_back(item);
        if (auto* b = o->GetComponent<engine::Button>()) {
            const MapID id = map->mapID;
            // Every highlight is cleared before one is set, which keeps a single map marked. The
            // ID is captured by value and the controller is looked up on each press, so nothing
            // here depends on this function's locals.
            b->onClick.AddListener(this, [this, item, id] {
                for (auto& other : mapItems)
                    if (other) other->Select(false);
                item->Select(true);
                if (MultiplayerController* c = MultiplayerController::instance) c->selectedMapID = id;
            });
        }
    }
    // Marks the button of the map selected above: buttons are added in the order of maps.
    if (!mapItems.empty()) mapItems.front()->Select(true);
}

void GameTypeSelectScreen::WriteCount() {
    if (engine::Text* label = playersCountLabel.get()) label->text = std::to_string(playersCount);
}

void GameTypeSelectScreen::PlusUpPlayersCount() {
    // With a limit of 10, 9 becomes 10, and 10 + 1 = 11 is cut back to 10.
    playersCount = std::min(playersCount + 1, maxPlayersCount);
    WriteCount();
}

void GameTypeSelectScreen::MinusUpPlayersCount() {
    // A room holds at least one player: 1 - 1 = 0 is raised to 1.
    playersCount = std::max(playersCount - 1, 1);
    WriteCount();
}

void GameTypeSelectScreen::CreateGameBtnClick() {
    MultiplayerController* mc = MultiplayerController::instance;
    ScreenManager* m = ScreenManager::instance;
    if (!mc) return;
    if (m) m->ShowLoading(true);
    if (creationFailedPanel) creationFailedPanel->SetActive(false);
    // Set before CreateRoom, since a failure raised inside that call would otherwise be ignored by
    // the handlers.
    waiting_ = true;
    if (offlineGame) {
        // A local room with nobody else in it is no match: shooter bots fill the fights; the
        // survival has its zombies.
        const int asked = MultiplayerController::requestedBots.get();
        const bool survival = MultiplayerController::gameType.get() == GameMode::ZombieSurvival;
        // A request of 0 or more wins, so 0 means no bots even in a fight. A negative one means no
        // request: survival then gets 0 and the other modes OfflineMenuBots.
        MultiplayerController::offlineBots = asked >= 0 ? asked : survival ? 0 : MultiplayerController::OfflineMenuBots;
        // Has to come before CreateRoom, so that the room is made in offline mode; it gets an
        // empty password.
        mc->StartOfflineMode();
        mc->CreateRoom(gameTitleInput ? gameTitleInput->text() : std::string(), playersCount, std::string());
        return;
    }
    mc->CreateRoom(gameTitleInput ? gameTitleInput->text() : std::string(), playersCount,
                   passwordInput ? passwordInput->text() : std::string());
}

void GameTypeSelectScreen::OnNetworkCreateRoomFailed() {
    // The loading display is closed even when another screen is showing; the message is only for a
    // press made here.
    if (ScreenManager* m = ScreenManager::instance) m->ShowLoading(false);
    if (isActive && waiting_) Failed(LocalizatioManager::GetStringByKey("room_not_created_msg"));
}

void GameTypeSelectScreen::Failed(const std::string& why) {
    // Cleared first, so a second failure event for the same press shows no second message.
    waiting_ = false;
    if (ScreenManager* m = ScreenManager::instance) m->ShowLoading(false);
    StartRoutine(ShowFailure(why));
}

// Takes the text by value: the routine resumes after Failed has returned, when a reference to the
// caller's string could be dangling. The panel is tested again after the wait because it may be
// gone by then.
engine::Routine GameTypeSelectScreen::ShowFailure(std::string why) {
    if (creationFailedText) creationFailedText->text = why;
    if (creationFailedPanel) creationFailedPanel->SetActive(true);
    co_await engine::Seconds(FailureShownSeconds);
    if (creationFailedPanel) creationFailedPanel->SetActive(false);
}

void GameTypeSelectScreen::BackToMenu() {
    waiting_ = false;
    ScreenManager* m = ScreenManager::instance;
    if (!m) return;
    m->ShowLoading(false);
    if (m->mainMenuScreen) m->ShowScreen(m->mainMenuScreen.get());
}

// Null when the map has no button, for instance because it does not fit the current mode.
MapItemButton* GameTypeSelectScreen::MapItemOf(MapID map) const {
    for (const auto& item : mapItems)
        if (item && item->mapID == map) return item.get();
    return nullptr;
}

MapItemButton* GameTypeSelectScreen::SelectedMapItem() const {
    MultiplayerController* mc = MultiplayerController::instance;
    return mc ? MapItemOf(mc->selectedMapID) : nullptr;
}

}  // namespace game
