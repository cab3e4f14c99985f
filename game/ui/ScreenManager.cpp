/*
 * Keeps one current menu screen and a way back from it. ShowScreen links the new screen to the one
 * it replaces, and HideScreen follows that link back, so the chain of opened screens lives in the
 * screens' own previousScreen fields and not in a stack here. Around this sit a few panels that
 * are switched on and off without touching the current screen. Update polls the profile store for
 * trouble and raises a notice when its text changes. The panels and screens may be left unset; the
 * code then skips them.
 */
#include "game/ui/ScreenManager.h"

#include <cctype>

#include "engine/core/Templates.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/render/Camera.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/ScreenSlotButton.h"

namespace game {

ENGINE_REGISTER(ScreenManager) {
    t.Field("currentScreen", &ScreenManager::currentScreen);
    t.Field("mainMenuScreen", &ScreenManager::mainMenuScreen);
    t.Field("gameTypeSelectScreen", &ScreenManager::gameTypeSelectScreen);
    t.Field("gameConnectionScreen", &ScreenManager::gameConnectionScreen);
    t.Field("multiplayerConnectScreen", &ScreenManager::multiplayerConnectScreen);
    t.Field("arenaSetupScreen", &ScreenManager::arenaSetupScreen);
    t.Field("loadSavedGameScreen", &ScreenManager::loadSavedGameScreen);
    t.Field("highscoresScreen", &ScreenManager::highscoresScreen);
    t.Field("settingsScreen", &ScreenManager::settingsScreen);
    t.Field("shopScreen", &ScreenManager::shopScreen);
    t.Field("freeMoneyScreen", &ScreenManager::freeMoneyScreen);
    t.Field("gamblingScreen", &ScreenManager::gamblingScreen);
    t.Field("loadingIndicator", &ScreenManager::loadingIndicator);
    t.Field("notEnoughMoneyPanel", &ScreenManager::notEnoughMoneyPanel);
    t.Method("HideNotEnoughMoneyPanel", &ScreenManager::HideNotEnoughMoneyPanel);
    t.Field("profileNoticePanel", &ScreenManager::profileNoticePanel);
    t.Field("profileNoticeText", &ScreenManager::profileNoticeText);
    t.Method("HideProfileNotice", &ScreenManager::HideProfileNotice);
    t.Field("messagePanel", &ScreenManager::messagePanel);
    t.Field("messageText", &ScreenManager::messageText);
    t.Method("HideMessage", &ScreenManager::HideMessage);
}

void ScreenManager::Awake() {
    if (!instance.get()) instance = this;
    if (!cam) cam = engine::Camera::main();
    // A button is never offered for a screen this build does not have.
    for (ScreenSlotButton* b : engine::FindObjectsOfType<ScreenSlotButton>(true))
        if (!Screen(b->slot)) b->gameObject()->SetActive(false);
}

// The problem is marked as shown only once there is a panel to show it on, so a manager without
// one leaves it for another. The same text is not raised again on later frames, even after the
// player closes the panel.
void ScreenManager::Update() {
    const std::string& problem = engine::PlayerPrefs::Problem();
    if (problem.empty() || problem == shownProfileProblem.get() || !profileNoticePanel) return;
    shownProfileProblem = problem;
    if (engine::Text* text = profileNoticeText.get()) {
        std::string shown = problem;
        // The text is known not to be empty here, so its first character exists. The cast matters
        // because toupper is undefined for negative values, which a plain char can hold. "disk
        // full" is shown as "Disk full."
        shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
        text->text = shown + ".";
    }
    profileNoticePanel->SetActive(true);
}

void ScreenManager::HideProfileNotice() {
    if (engine::GameObject* o = profileNoticePanel.get()) o->SetActive(false);
}

// Only the manager that holds the instance clears it; destroying a second one leaves the first in
// place.
void ScreenManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void ScreenManager::ShowScreen(BaseScreen* screen) {
    // Showing the current screen again must do nothing: its previousScreen would otherwise point
    // to itself, and the way back would be lost.
    if (!screen || screen == currentScreen.get()) return;
    screen->previousScreen = currentScreen;
    if (BaseScreen* current = currentScreen.get()) current->Hide();
    screen->Show();
    // Set last, so while Hide and Show run currentScreen still names the screen being left.
    currentScreen = screen;
}

// Goes back one step: with Settings opened from the main menu, hiding Settings shows the menu and
// makes it current. A screen with no previous one leaves no current screen, and IsINMainMenu is
// then false.
void ScreenManager::HideScreen(BaseScreen* screen) {
    if (!screen) return;
    BaseScreen* previous = screen->previousScreen.get();
    screen->Hide();
    if (previous) previous->Show();
    currentScreen = previous;
}

void ScreenManager::ShowLoading(bool show) {
    if (engine::GameObject* o = loadingIndicator.get()) o->SetActive(show);
}

void ScreenManager::ShowNotEnoughMoneyPanel(bool show) {
    if (engine::GameObject* o = notEnoughMoneyPanel.get()) o->SetActive(show);
}

void ScreenManager::ShowMessage(const std::string& text) {
    if (engine::Text* t = messageText.get()) t->text = text;
    if (engine::GameObject* o = messagePanel.get()) o->SetActive(true);
}

void ScreenManager::HideMessage() {
    if (engine::GameObject* o = messagePanel.get()) o->SetActive(false);
}

std::string ScreenManager::shownMessage() const {
    const engine::GameObject* o = messagePanel.get();
    if (!o || !o->activeSelf()) return {};
    // A panel without a text label still reports a placeholder, so that the caller can tell that
    // it is open.
    return messageText ? messageText->text : std::string("(message)");
}

bool ScreenManager::IsINMainMenu() const {
    // The first test keeps an unset current screen from matching an unset main menu, as both would
    // be null.
    return currentScreen && currentScreen.get() == static_cast<BaseScreen*>(mainMenuScreen.get());
}

// Asks for the active scene and not for an instance, so it also answers where no manager exists.
bool ScreenManager::IsInMenuScene() { return engine::SceneManager::GetActiveScene().name == MenuScene; }

BaseScreen* ScreenManager::Screen(ScreenSlot slot) const {
    switch (slot) {
    case ScreenSlot::MainMenu: return mainMenuScreen.get();
    case ScreenSlot::GameTypeSelect: return gameTypeSelectScreen.get();
    case ScreenSlot::GameConnection: return gameConnectionScreen.get();
    case ScreenSlot::MultiplayerConnect: return multiplayerConnectScreen.get();
    case ScreenSlot::ArenaSetup: return arenaSetupScreen.get();
    case ScreenSlot::LoadSavedGame: return loadSavedGameScreen.get();
    case ScreenSlot::Highscores: return highscoresScreen.get();
    case ScreenSlot::Settings: return settingsScreen.get();
    case ScreenSlot::Shop: return shopScreen.get();
    case ScreenSlot::FreeMoney: return freeMoneyScreen.get();
    case ScreenSlot::Gambling: return gamblingScreen.get();
    }
    // Reached only by a value outside the enum. A known slot with no screen set gives null as
    // well, which is what Awake relies on to hide buttons.
    return nullptr;
}

engine::Camera* ScreenManager::MenuCamera() const { return cam ? cam.get() : engine::Camera::main(); }

}  // namespace game
