// The switchboard of the match screen: the rest of the match turns its parts on and off
// through it (control sets, counters, crosshair, chat lines, connection log, pause, team
// panel, final tables, respawn flash). It owns no game rules. The match tells it things by
// events (the team panel is asked for, our character exists, the match ends or goes on).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"
#include "game/match/ChatMessage.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class CharacterMotor;
class GameInputController;
class FragsWidget;
class RespawnFadePanel;
class TeamSelectionPanel;

class GameWindow : public engine::Behaviour {
    ENGINE_COMPONENT(GameWindow, engine::Behaviour)

    static inline engine::WorldLocal<GameWindow*> instance{nullptr};

    static constexpr const char* RestartScene = "GameScene";

    engine::Ref<engine::GameObject> TopInfoPanel, RaceResultsPanel;
    engine::Ref<engine::GameObject> CarControlsPanel, PlayerControlsPanel, PlaneControlsPanel, HorseControlsPanel;
    engine::Ref<engine::GameObject> HeliControlsPanel;
    engine::Ref<engine::GameObject> PausePanel;
    engine::Ref<engine::Text> ammoCount, grenadesCount, smokeGrenadesCount;
    engine::Ref<engine::Image> AimSprite;
    engine::Ref<engine::Text> ConnectionLog;
    engine::Ref<engine::GameObject> ConnectionPanel;
    engine::Ref<engine::GameObject> MainUI;
    // The final tables: the deathmatch one builds itself when shown, the team fight one is shown by ShowTable.
    engine::Ref<engine::GameObject> teamFightFinalTable, captureFlagFinalTable, FinalTable;
    engine::Ref<FragsWidget> fragsWidget;
    std::vector<engine::Ref<engine::Text>> chatLines;
    engine::Ref<engine::GameObject> ChatWidget;
    // The line being typed, inside ChatWidget (shown while the chat's field is open).
    engine::Ref<engine::Text> chatInput;
    engine::Ref<engine::Canvas> gameWindowCanvas;
    engine::Ref<engine::CanvasGroup> redDamagePanel;
    engine::Ref<engine::Image> damageFXPanel, jetpackFuelIndicator;
    engine::Ref<TeamSelectionPanel> teamSelectionPanel;
    engine::Ref<engine::GameObject> getInCarButton, leaveCarButton;
    // The sandbox item widget: its call button and its window.
    engine::Ref<engine::GameObject> inventaryWidget, inventaryCallButton;
    engine::Ref<GameInputController> gameInputController;
    engine::Ref<engine::Behaviour> inventoryInputController;
    engine::Ref<engine::GameObject> sniperAimPanel, cameraModeBtn, sniperModeBtn, crosshair;
    engine::Ref<engine::GameObject> kickOutWindow;
    engine::Ref<RespawnFadePanel> respawnPanel;
    engine::Ref<engine::GameObject> WaitingOtherPlayersPanel, survivalEndPanel;
    engine::Ref<engine::GameObject> playersListWidget;

    // When created: the instance, and the match's events.
    void Awake() override;
    // Before the first frame: a team panel asked for before we listened is opened now.
    void Start() override;
    void OnDestroy() override;
    // Each frame: a desktop's captured mouse is let go while a panel wants the pointer.
    void LateUpdate() override;

    void OnMatchFinished();
    void OnContinurGame();
    void ShowMainUI(bool show);
    void OnMenuButtonClick();
    void OnRestartButtonClick();
    void OnPause();
    void OnPauseExit();
    // The HUD's next and previous buttons: the local player's next gun that way.
    void OnNextWeapon(int sign);
    void PrintConnectionLog(const std::string& log);
    void HideConnectionPanel();
    void UpdateFragsCount();
    void SetChatText(const std::vector<ChatMessage>& lines);
    void OnOpenChatBtn();
    // The chat button: the local player's chat field opens (the on-screen keyboard on a phone).
    void OnWriteChatMeesgeBtn();
    // Our player's chat field is open.
    bool isTypingChat() const;
    void ShowRespawnWhiteScreen(bool show);
    void HighlightAim();
    void DeHighlightAim();
    void HideWaitingOtherPlayersPanel(int roomPlayersCount);
    void ShowSurvivalPnel();
    void ShowTeamJoiningPanel();
    void HideTeamJoiningPanel();
    void ShowGetInCarBtn(bool show);
    // Our player holds a sandbox item on his beam.
    static bool OurPlayerHolds(CharacterMotor* c);
    void OnEnterPlayerMode();
    void OnEnterVehicleMode(VehicleType type);
    void ShowCrosshair(bool show);
    void ShowInventary(bool show);
    void OnEnterSniperMode(bool on);
    // The kick window with the other players (its rows kick only on the room's master).
    void ShowKickOutWindow();
    void SetAmmo(int count);
    void SetGrenades(int val, int smokeGrenadesCount);

    // Moves a panel's anchored position from `start` to `end` over `duration` seconds.
    void AnimatePanel(engine::RectTransform* panel, engine::Vector3 start, engine::Vector3 end, float duration);
    // Fades a panel's canvas group; a start alpha of -1 is the group's current alpha.
    void ShowPanel(engine::CanvasGroup* panel, float duration, float startAlpha, float endAlpha);

    bool isTeamJoiningPanelShown() const;
    // A panel with buttons is up (team panel, pause, player list, killer window, a final table,
    // the survival end): the pointer is for it.
    bool isPointerPanelShown() const;

private:
    bool freedMouse_ = false;
    void DrawChatInput();
    void OnOurPlayerCreated(CharacterMotor* player);
    engine::Routine AnimatePanelRoutine(engine::RectTransform* panel, engine::Vector3 start, engine::Vector3 end,
                                        float duration);
    engine::Routine ShowPanelRoutine(engine::CanvasGroup* panel, float duration, float startAlpha, float endAlpha);
};

}  // namespace game
