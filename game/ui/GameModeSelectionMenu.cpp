/*
 * Ties five game modes to their buttons and highlights. A press goes through Choose, which tells
 * the registered callback and then has ShowSelected record the mode and redraw the highlights. A
 * caller that already knows the mode uses ShowSelected directly, which does not call back.
 */
#include "game/ui/GameModeSelectionMenu.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameModes.h"

namespace game {

ENGINE_REGISTER(GameModeSelectionMenu) {
    t.Field("deathmatchSelect", &GameModeSelectionMenu::deathmatchSelect);
    t.Field("TeamFightSelect", &GameModeSelectionMenu::TeamFightSelect);
    t.Field("SandboxSelect", &GameModeSelectionMenu::SandboxSelect);
    t.Field("CaptureFlagSelect", &GameModeSelectionMenu::CaptureFlagSelect);
    t.Field("ZombieSurvivalSelect", &GameModeSelectionMenu::ZombieSurvivalSelect);
    t.Field("deathmatchButton", &GameModeSelectionMenu::deathmatchButton);
    t.Field("teamFightButton", &GameModeSelectionMenu::teamFightButton);
    t.Field("sandboxButton", &GameModeSelectionMenu::sandboxButton);
    t.Field("captureFlagButton", &GameModeSelectionMenu::captureFlagButton);
    t.Field("zombieSurvivalButton", &GameModeSelectionMenu::zombieSurvivalButton);
    t.Method("DeathmatchSelected", &GameModeSelectionMenu::DeathmatchSelected);
    t.Method("TeamfightSelected", &GameModeSelectionMenu::TeamfightSelected);
    t.Method("SandboxSelected", &GameModeSelectionMenu::SandboxSelected);
    t.Method("CaptureFlagSelected", &GameModeSelectionMenu::CaptureFlagSelected);
    t.Method("ZombieSurvivalSelected", &GameModeSelectionMenu::ZombieSurvivalSelected);
}

namespace {
// Awake visits only the modes listed here, so a new mode must be added to this list as well as to
// ButtonOf and the marks in ShowSelected.
constexpr GameMode kModes[] = {GameMode::PvP, GameMode::TeamFight, GameMode::Sandbox, GameMode::CaptureFlag,
                               GameMode::ZombieSurvival};
}

void GameModeSelectionMenu::Awake() {
    for (GameMode m : kModes)
        if (engine::Button* b = ButtonOf(m)) b->gameObject()->SetActive(GameModes::IsPlayable(m));
}

// This goes through Choose, so a callback registered by then is told TeamFight, and a highlight
// set earlier through ShowSelected is replaced.
void GameModeSelectionMenu::Start() { TeamfightSelected(); }

engine::Button* GameModeSelectionMenu::ButtonOf(GameMode mode) const {
    switch (mode) {
    case GameMode::PvP: return deathmatchButton.get();
    case GameMode::TeamFight: return teamFightButton.get();
    case GameMode::Sandbox: return sandboxButton.get();
    case GameMode::CaptureFlag: return captureFlagButton.get();
    case GameMode::ZombieSurvival: return zombieSurvivalButton.get();
    }
    // Reached for a value that matches no case; Awake takes null to mean there is no button to
    // show or hide.
    return nullptr;
}

void GameModeSelectionMenu::ShowSelected(GameMode mode) {
    selected_ = mode;
    const std::pair<engine::GameObject*, GameMode> marks[] = {
        {deathmatchSelect.get(), GameMode::PvP},          {TeamFightSelect.get(), GameMode::TeamFight},
        {SandboxSelect.get(), GameMode::Sandbox},         {CaptureFlagSelect.get(), GameMode::CaptureFlag},
        {ZombieSurvivalSelect.get(), GameMode::ZombieSurvival}};
    // Every highlight is set on each call, not just the new one, so the former one goes out
    // without being remembered. For Sandbox, only SandboxSelect is switched on.
    for (const auto& [mark, m] : marks)
        if (mark) mark->SetActive(m == mode);
}

void GameModeSelectionMenu::Choose(GameMode mode) {
    // The callback is optional; with none registered, the press still moves the highlight.
    if (OnGameModeSelected) OnGameModeSelected(mode);
    ShowSelected(mode);
}

void GameModeSelectionMenu::DeathmatchSelected() { Choose(GameMode::PvP); }
void GameModeSelectionMenu::TeamfightSelected() { Choose(GameMode::TeamFight); }
void GameModeSelectionMenu::SandboxSelected() { Choose(GameMode::Sandbox); }
void GameModeSelectionMenu::CaptureFlagSelected() { Choose(GameMode::CaptureFlag); }
void GameModeSelectionMenu::ZombieSurvivalSelected() { Choose(GameMode::ZombieSurvival); }

}  // namespace game
