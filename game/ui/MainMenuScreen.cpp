/*
 * Runs the menu's first screen: it restores the player's name, poses the menu camera and turns
 * presses into a game mode, a screen change or a connection. The quick team fight spans several
 * calls: the press sets autoJoinGameAfterConnection and connects, the lobby event then asks for a
 * random match, and a failure event clears the flag and the loading display. Mode and connection
 * belong to the shared MultiplayerController, so handlers set the mode before they open a screen
 * or connect. Link buttons use one check both for being offered and for being opened.
 */
#include "game/ui/MainMenuScreen.h"

#include "engine/core/Log.h"
#include "engine/platform/device/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizatioManager.h"
#include "engine/ui/Utf8.h"
#include "game/data/DataModel.h"
#include "game/data/StorageController.h"
#include "game/net/MultiplayerController.h"
#include "game/shop/AdsController.h"
#include "game/ui/GameTypeSelectScreen.h"
#include "game/ui/LinkOpener.h"
#include "game/ui/MenuPlayerStage.h"
#include "game/ui/ScreenManager.h"

namespace game {

ENGINE_REGISTER(MainMenuScreen) {
    t.Field("CameraPosForThisScreen", &MainMenuScreen::CameraPosForThisScreen);
    t.Field("playerNamePlaceHolder", &MainMenuScreen::playerNamePlaceHolder);
    t.Field("playerNameInput", &MainMenuScreen::playerNameInput);
    t.Field("gameVersionLabel", &MainMenuScreen::gameVersionLabel);
    t.Field("threeDTitle", &MainMenuScreen::threeDTitle);
    t.Field("stage", &MainMenuScreen::stage);
    t.Field("teamFightButton", &MainMenuScreen::teamFightButton);
    t.Field("offlineButton", &MainMenuScreen::offlineButton);
    t.Field("roomsButton", &MainMenuScreen::roomsButton);
    t.Field("rateAppButton", &MainMenuScreen::rateAppButton);
    t.Field("socialButton", &MainMenuScreen::socialButton);
    t.Field("privacyButton", &MainMenuScreen::privacyButton);
    t.Field("socialPageUrl", &MainMenuScreen::socialPageUrl);
    t.Method("OnShopBtnClick", &MainMenuScreen::OnShopBtnClick);
    t.Method("OnMultiplayerBtnClick", &MainMenuScreen::OnMultiplayerBtnClick);
    t.Method("OnTeamFightBtnClick", &MainMenuScreen::OnTeamFightBtnClick);
    t.Method("OnOfflineBtnClick", &MainMenuScreen::OnOfflineBtnClick);
    t.Method("OnEndNameInputEdit", &MainMenuScreen::OnEndNameInputEdit);
    t.Method("OpenGamblingScreen", &MainMenuScreen::OpenGamblingScreen);
    t.Method("OnRateAppBtn", &MainMenuScreen::OnRateAppBtn);
    t.Method("OnFacebookBtn", &MainMenuScreen::OnFacebookBtn);
    t.Method("OnPrivacyBtn", &MainMenuScreen::OnPrivacyBtn);
}

void MainMenuScreen::Start() {
    if (engine::Text* label = gameVersionLabel.get()) label->text = engine::Application::version();
    TakeCameraPose();
    SetUpPlayerName();
    // A link without an address is not offered.
    if (rateAppButton && !LinkOpener::IsOpenableUrl(RateAppUrl())) rateAppButton->SetActive(false);
    if (socialButton && !LinkOpener::IsOpenableUrl(socialPageUrl)) socialButton->SetActive(false);
    if (privacyButton && !LinkOpener::IsOpenableUrl(PrivacyUrl())) privacyButton->SetActive(false);
    // Runs before the subscriptions below, so an event raised directly by its disconnect does not
    // reach this screen's handlers.
    OnShow();
    if (engine::InputField* field = playerNameInput.get())
        field->onEndEdit.AddListener(this, [this](const std::string&) { OnEndNameInputEdit(); });
    // Reached through the class, so it is subscribed even without a controller; the other events
    // need the instance.
    MultiplayerController::JoinedToLobby->Subscribe(this, [this] { OnJoinedToLobby(); });
    if (MultiplayerController* mc = MultiplayerController::instance) {
        mc->ConnectionFailed.Subscribe(this, [this] { OnConnectionFail(); });
        // Neither leads to a match: the player gets the menu back.
        mc->NetworkCreateRoomFailed.Subscribe(this, [this] { StopWaiting(); });
        mc->NetworkJoinRoomFailed.Subscribe(this, [this] { StopWaiting(); });
    }
}

// Mirrors Start: the handlers capture this, and the lobby event does not depend on the controller
// still being there.
void MainMenuScreen::OnDestroy() {
    MultiplayerController::JoinedToLobby->Unsubscribe(this);
    if (MultiplayerController* mc = MultiplayerController::instance) {
        mc->ConnectionFailed.Unsubscribe(this);
        mc->NetworkCreateRoomFailed.Unsubscribe(this);
        mc->NetworkJoinRoomFailed.Unsubscribe(this);
    }
}

// Leaves a usable name in storage and in the field. A name the player chose is kept, cut to 13 if
// longer; the bare default gets a random number appended and is stored, so the next start finds a
// name that differs from the default and keeps it.
void MainMenuScreen::SetUpPlayerName() {
    std::string name = StorageController::PlayerName();
    if (name != StorageController::DefaultPlayerName) {
        if (engine::utf8::Length(name) > playerNameLength) {
            name = engine::utf8::Truncate(name, playerNameLength);
            StorageController::SetPlayerName(name);
        }
        if (playerNamePlaceHolder) playerNamePlaceHolder->gameObject()->SetActive(false);
    } else {
        // Both ends of the distribution are included, so the numbers run from 0 to 999998, at most
        // six digits.
        std::uniform_int_distribution<int> number(0, PlayerNumberLimit - 1);
        StorageController::SetPlayerName(std::string(StorageController::DefaultPlayerName) +
                                         std::to_string(number(random_)));
    }
    // Read back from storage, so the field shows what was kept in either case.
    if (engine::InputField* field = playerNameInput.get()) field->SetTextWithoutNotify(StorageController::PlayerName());
}

// The screen manager's camera comes first; the main camera serves when there is no manager. The
// result can be null, which callers test.
engine::Camera* MainMenuScreen::MenuCamera() const {
    if (ScreenManager* m = ScreenManager::instance) return m->MenuCamera();
    return engine::Camera::main();
}

// Copies the pose rather than parenting the camera, so it must run again on each show to undo what
// other screens did to the camera.
void MainMenuScreen::TakeCameraPose() {
    engine::Camera* cam = MenuCamera();
    engine::Transform* pose = CameraPosForThisScreen.get();
    if (!cam || !pose) return;
    cam->transform()->SetPosition(pose->position());
    cam->transform()->SetRotation(pose->rotation());
}

void MainMenuScreen::OnShow() {
    BaseScreen::OnShow();
    if (MenuPlayerStage* s = stage.get()) s->CreateMenuPlayer();
    TakeCameraPose();
    if (engine::GameObject* title = threeDTitle.get()) title->SetActive(true);
    if (MultiplayerController* mc = MultiplayerController::instance) mc->DisconnectFromNetwork();
}

void MainMenuScreen::OnHide() {
    BaseScreen::OnHide();
    // Detached, so the camera does not go on following a parent it had while the menu was up.
    if (engine::Camera* cam = MenuCamera()) cam->transform()->SetParent(nullptr);
    if (engine::GameObject* title = threeDTitle.get()) title->SetActive(false);
}

// Accepts null, so callers can pass a screen reference that is not set and nothing happens.
void MainMenuScreen::ShowScreenOf(BaseScreen* screen) {
    ScreenManager* m = ScreenManager::instance;
    if (m && screen) m->ShowScreen(screen);
}

void MainMenuScreen::OnShopBtnClick() {
    AdsController::ShowAdsOnMenuBtnsClick();
    if (ScreenManager* m = ScreenManager::instance) ShowScreenOf(m->shopScreen.get());
}

void MainMenuScreen::OnMultiplayerBtnClick() {
    ScreenManager* m = ScreenManager::instance;
    // Tested before the ad and the mode change, so a press that cannot open the browser has no
    // effect at all.
    if (!m || !m->gameConnectionScreen) return;
    AdsController::ShowAdsOnMenuBtnsClick();
    MultiplayerController::gameType = GameMode::TeamFight;
    ShowScreenOf(m->gameConnectionScreen.get());
}

void MainMenuScreen::OnTeamFightBtnClick() {
    AdsController::ShowAdsOnMenuBtnsClick();
    // Set before connecting, because OnJoinedToLobby tests it and would ignore a lobby event that
    // came during the call.
    autoJoinGameAfterConnection = true;
    if (ScreenManager* m = ScreenManager::instance) m->ShowLoading(true);
    MultiplayerController::gameType = GameMode::TeamFight;
    if (MultiplayerController* mc = MultiplayerController::instance) mc->ConnectToNetwork();
}

// Ours: the game type screen in its offline form, so a local game can be any built mode on
// any map that fits it; its Create switches the service to the local room.
void MainMenuScreen::OnOfflineBtnClick() {
    ScreenManager* m = ScreenManager::instance;
    if (!m) return;
    MultiplayerController::gameType = GameMode::TeamFight;
    // Null when the reference is unset or holds another type of screen; the press then opens
    // nothing.
    auto* screen = dynamic_cast<GameTypeSelectScreen*>(m->gameTypeSelectScreen.get());
    if (!screen) return;
    // Has to be set before the screen is shown: its OnShow reads the flag for the title and the
    // online-only controls.
    screen->offlineGame = true;
    ShowScreenOf(screen);
}

void MainMenuScreen::OnJoinedToLobby() {
    // A lobby event alone starts no match: the menu must be showing and the quick team fight must
    // have been pressed.
    if (!isActive || !enabled() || !autoJoinGameAfterConnection) return;
    if (MultiplayerController* mc = MultiplayerController::instance) mc->JoinRandomTeamFight();
}

// Ours: the player is told, whichever screen he was on (the browser comes back here).
void MainMenuScreen::OnConnectionFail() {
    // Cleared even without a screen manager, so a later connection does not start a match from the
    // old press.
    autoJoinGameAfterConnection = false;
    ScreenManager* m = ScreenManager::instance;
    if (!m) return;
    m->ShowLoading(false);
    m->ShowMessage(LocalizatioManager::GetStringByKey(ConnectionFailedMessage));
}

// Ends the wait without a message; used for both a failed create and a failed join.
void MainMenuScreen::StopWaiting() {
    autoJoinGameAfterConnection = false;
    if (ScreenManager* m = ScreenManager::instance) m->ShowLoading(false);
}

// Stores the typed name after cutting it to the limit: of 20 characters the first 13 are kept, and
// the field is rewritten because its text now differs. An empty field is no new name.
void MainMenuScreen::OnEndNameInputEdit() {
    engine::InputField* field = playerNameInput.get();
    if (!field) return;
    if (field->text().empty()) {
        field->SetTextWithoutNotify(StorageController::PlayerName());  // the stored name stays
        return;
    }
    const std::string name = engine::utf8::Truncate(field->text(), playerNameLength);
    StorageController::SetPlayerName(name);
    // Set without notifying, so the correction does not raise the field's own events.
    if (name != field->text()) field->SetTextWithoutNotify(name);
}

void MainMenuScreen::OpenGamblingScreen() {
    if (ScreenManager* m = ScreenManager::instance) ShowScreenOf(m->gamblingScreen.get());
}

// Every platform other than the iPhone gets the Android address, the desktop included. Without a
// data model the result is empty, which IsOpenableUrl refuses, so Start hides the button.
std::string MainMenuScreen::RateAppUrl() const {
    DataModel* data = DataModel::instance;
    if (!data) return {};
    return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer ? data->gameUrlIOS
                                                                                    : data->gameUrlAndroid;
}

std::string MainMenuScreen::PrivacyUrl() const {
    DataModel* data = DataModel::instance;
    return data ? data->privacyPolicyUrl : std::string();
}

// The result of Open is not used in these three; a refused address is logged by LinkOpener and the
// menu stays as it is.
void MainMenuScreen::OnRateAppBtn() { LinkOpener::Open(RateAppUrl()); }
void MainMenuScreen::OnFacebookBtn() { LinkOpener::Open(socialPageUrl); }
void MainMenuScreen::OnPrivacyBtn() { LinkOpener::Open(PrivacyUrl()); }

}  // namespace game
