// The first screen of the menu: the player's name, the version, the play buttons (quick team
// fight, room browser, offline game), the shop and the links, over the 3-D stage with the
// player's character. The menu is always offline until a play button connects again.
#pragma once
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "game/ui/BaseScreen.h"
#include "engine/core/RandomSeeds.h"

namespace engine {
class Button;
class Camera;
class InputField;
class Text;
}  // namespace engine

namespace game {

class MenuPlayerStage;

class MainMenuScreen : public BaseScreen {
    ENGINE_COMPONENT(MainMenuScreen, BaseScreen)

    static constexpr std::size_t playerNameLength = 13;
    static constexpr int PlayerNumberLimit = 999999;  // "Player" and a number below this
    static constexpr const char* ConnectionFailedMessage = "connection_failed_msg";  // its key

    engine::Ref<engine::Transform> CameraPosForThisScreen;
    engine::Ref<engine::Text> playerNamePlaceHolder;
    engine::Ref<engine::InputField> playerNameInput;
    engine::Ref<engine::Text> gameVersionLabel;
    engine::Ref<engine::GameObject> threeDTitle;
    bool autoJoinGameAfterConnection = false;

    engine::Ref<MenuPlayerStage> stage;
    // The play buttons, for scripted presses (--autoplay) that take the player's path.
    engine::Ref<engine::Button> teamFightButton;
    engine::Ref<engine::Button> offlineButton;
    engine::Ref<engine::Button> roomsButton;
    // Link buttons; one whose address is not set is not offered.
    engine::Ref<engine::GameObject> rateAppButton;
    engine::Ref<engine::GameObject> socialButton;
    engine::Ref<engine::GameObject> privacyButton;
    std::string socialPageUrl;  // the makers' page

    // Before the first frame: version, camera pose, the player's name, OnShow, subscriptions.
    void Start() override;
    void OnDestroy() override;
    // Shown: character preview, camera pose, 3-D title, and the session disconnected.
    void OnShow() override;
    // Hidden: the base hide, the camera unparented, the 3-D title hidden.
    void OnHide() override;

    void OnShopBtnClick();
    void OnMultiplayerBtnClick();
    void OnTeamFightBtnClick();
    void OnOfflineBtnClick();
    void OnJoinedToLobby();
    void OnConnectionFail();
    void OnEndNameInputEdit();
    void OpenGamblingScreen();
    void OnRateAppBtn();
    void OnFacebookBtn();
    void OnPrivacyBtn();

    std::string RateAppUrl() const;
    std::string PrivacyUrl() const;

private:
    void TakeCameraPose();
    void SetUpPlayerName();
    void ShowScreenOf(BaseScreen* screen);
    void StopWaiting();
    engine::Camera* MenuCamera() const;

    std::mt19937 random_{engine::RandomSeeds::Next()};
};

}  // namespace game
