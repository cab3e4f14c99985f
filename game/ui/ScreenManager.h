// Switches the menu canvas between its screens, one shown at a time, and remembers for each
// screen the one it was opened from; also the shared busy indicator and the coins-short panel.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldLocal.h"
#include "game/ui/ScreenSlot.h"

namespace engine {
class Text;
class Camera;
}

namespace game {

class BaseScreen;
class MainMenuScreen;

class ScreenManager : public engine::Behaviour {
    ENGINE_COMPONENT(ScreenManager, engine::Behaviour)

    static constexpr const char* MenuScene = "MainMenu";
    static inline engine::WorldLocal<ScreenManager*> instance{nullptr};
    // The profile trouble last shown, so that each is told once per run, not at every menu visit.
    static inline engine::WorldLocal<std::string> shownProfileProblem{};

    engine::Ref<BaseScreen> currentScreen;  // in data: the screen shown when the scene starts
    engine::Ref<MainMenuScreen> mainMenuScreen;
    engine::Ref<BaseScreen> gameTypeSelectScreen;
    engine::Ref<BaseScreen> gameConnectionScreen;
    engine::Ref<BaseScreen> multiplayerConnectScreen;
    engine::Ref<BaseScreen> arenaSetupScreen;
    engine::Ref<BaseScreen> loadSavedGameScreen;
    engine::Ref<BaseScreen> highscoresScreen;
    engine::Ref<BaseScreen> settingsScreen;
    engine::Ref<BaseScreen> shopScreen;
    engine::Ref<BaseScreen> freeMoneyScreen;
    engine::Ref<BaseScreen> gamblingScreen;
    engine::Ref<engine::GameObject> loadingIndicator;
    engine::Ref<engine::GameObject> notEnoughMoneyPanel;
    // Tells the player, once per trouble, that the profile could not be read or cannot be saved.
    engine::Ref<engine::GameObject> profileNoticePanel;
    engine::Ref<engine::Text> profileNoticeText;
    engine::Ref<engine::Camera> cam;
    // Ours: a message to the player over every screen, closed by its button (a failed connection).
    engine::Ref<engine::GameObject> messagePanel;
    engine::Ref<engine::Text> messageText;

    // When created: the first manager keeps the instance; takes the main camera; hides the
    // buttons of screens that this build does not have.
    void Awake() override;
    void OnDestroy() override;
    // Shows the profile notice when the store has trouble the player was not told of yet.
    void Update() override;
    void HideProfileNotice();

    void ShowScreen(BaseScreen* screen);
    void HideScreen(BaseScreen* screen);
    void ShowLoading(bool show);
    void ShowNotEnoughMoneyPanel(bool show);
    void HideNotEnoughMoneyPanel() { ShowNotEnoughMoneyPanel(false); }
    void ShowMessage(const std::string& text);
    void HideMessage();
    // The message on show; empty when none is.
    std::string shownMessage() const;
    bool IsINMainMenu() const;
    static bool IsInMenuScene();

    BaseScreen* Screen(ScreenSlot slot) const;
    // The menu camera: the one taken at creation, else the current main camera.
    engine::Camera* MenuCamera() const;
};

}  // namespace game
