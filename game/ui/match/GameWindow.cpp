/*
 * Turns game events into shown and hidden panels of the match screen. Awake subscribes to match,
 * character, weapon, vehicle and inventory events, and the handlers mostly switch objects through
 * SetOn; ammo, grenades and the connection log are instead pushed in by callers. LateUpdate draws
 * the chat line being typed and lends the mouse to panels with buttons. The end of a match hides
 * MainUI and opens the final table in the modes that have one, and ContinueMatch reverses that.
 * The control switcher's events choose between on-foot and vehicle controls, and two coroutines
 * move or fade panels over several frames.
 */
#include "game/ui/match/GameWindow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cameras/CarOrPlayerSwitcher.h"
#include "game/character/CharacterCounters.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterReads.h"
#include "game/character/CharacterSeat.h"
#include "game/controls/GameInputController.h"
#include "game/controls/MouseCapture.h"
#include "game/match/ChatController.h"
#include "game/match/GameController.h"
#include "game/vehicles/Vehicle.h"
#include "game/net/MultiplayerController.h"
#include "game/sandbox/InventaryWidget.h"
#include "game/sandbox/InventoryInputController.h"
#include "game/sandbox/InventoryObject.h"
#include "game/sandbox/PlayerInventaryManager.h"
#include "game/ui/match/CaptureFlagFinalTable.h"
#include "game/ui/match/FinalTable.h"
#include "game/ui/match/TeamFightFinalTable.h"
#include "game/ui/match/FragsWidget.h"
#include "game/ui/match/KickOutWindow.h"
#include "game/ui/match/MyKillerWindow.h"
#include "game/ui/match/RespawnFadePanel.h"
#include "game/ui/match/TeamSelectionPanel.h"
#include "game/weapons/BaseWeaponScript.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/weapons/WeaponsMatch.h"

namespace game {

ENGINE_REGISTER(GameWindow) {
    t.Field("TopInfoPanel", &GameWindow::TopInfoPanel);
    t.Field("RaceResultsPanel", &GameWindow::RaceResultsPanel);
    t.Field("CarControlsPanel", &GameWindow::CarControlsPanel);
    t.Field("PlayerControlsPanel", &GameWindow::PlayerControlsPanel);
    t.Field("PlaneControlsPanel", &GameWindow::PlaneControlsPanel);
    t.Field("HorseControlsPanel", &GameWindow::HorseControlsPanel);
    t.Field("HeliControlsPanel", &GameWindow::HeliControlsPanel);
    t.Field("PausePanel", &GameWindow::PausePanel);
    t.Field("ammoCount", &GameWindow::ammoCount);
    t.Field("grenadesCount", &GameWindow::grenadesCount);
    t.Field("smokeGrenadesCount", &GameWindow::smokeGrenadesCount);
    t.Field("AimSprite", &GameWindow::AimSprite);
    t.Field("ConnectionLog", &GameWindow::ConnectionLog);
    t.Field("ConnectionPanel", &GameWindow::ConnectionPanel);
    t.Field("MainUI", &GameWindow::MainUI);
    t.Field("teamFightFinalTable", &GameWindow::teamFightFinalTable);
    t.Field("captureFlagFinalTable", &GameWindow::captureFlagFinalTable);
    t.Field("FinalTable", &GameWindow::FinalTable);
    t.Field("fragsWidget", &GameWindow::fragsWidget);
    t.Field("chatLines", &GameWindow::chatLines);
    t.Field("ChatWidget", &GameWindow::ChatWidget);
    t.Field("chatInput", &GameWindow::chatInput);
    t.Field("gameWindowCanvas", &GameWindow::gameWindowCanvas);
    t.Field("redDamagePanel", &GameWindow::redDamagePanel);
    t.Field("damageFXPanel", &GameWindow::damageFXPanel);
    t.Field("jetpackFuelIndicator", &GameWindow::jetpackFuelIndicator);
    t.Field("teamSelectionPanel", &GameWindow::teamSelectionPanel);
    t.Field("getInCarButton", &GameWindow::getInCarButton);
    t.Field("leaveCarButton", &GameWindow::leaveCarButton);
    t.Field("inventaryWidget", &GameWindow::inventaryWidget);
    t.Field("inventaryCallButton", &GameWindow::inventaryCallButton);
    t.Field("gameInputController", &GameWindow::gameInputController);
    t.Field("inventoryInputController", &GameWindow::inventoryInputController);
    t.Field("sniperAimPanel", &GameWindow::sniperAimPanel);
    t.Field("cameraModeBtn", &GameWindow::cameraModeBtn);
    t.Field("sniperModeBtn", &GameWindow::sniperModeBtn);
    t.Field("crosshair", &GameWindow::crosshair);
    t.Field("kickOutWindow", &GameWindow::kickOutWindow);
    t.Field("respawnPanel", &GameWindow::respawnPanel);
    t.Field("WaitingOtherPlayersPanel", &GameWindow::WaitingOtherPlayersPanel);
    t.Field("survivalEndPanel", &GameWindow::survivalEndPanel);
    t.Field("playersListWidget", &GameWindow::playersListWidget);
    t.Method("OnMenuButtonClick", &GameWindow::OnMenuButtonClick);
    t.Method("OnRestartButtonClick", &GameWindow::OnRestartButtonClick);
    t.Method("OnPause", &GameWindow::OnPause);
    t.Method("OnPauseExit", &GameWindow::OnPauseExit);
    t.Method("OnNextWeapon", &GameWindow::OnNextWeapon);
    t.Method("OnOpenChatBtn", &GameWindow::OnOpenChatBtn);
    t.Method("OnWriteChatMeesgeBtn", &GameWindow::OnWriteChatMeesgeBtn);
    t.Method("ShowKickOutWindow", &GameWindow::ShowKickOutWindow);
}

namespace {
// Panels that are not set are skipped, so callers need no checks of their own. Comparing the state
// first keeps repeated calls, such as the chat widget's each frame, from activating an object
// again.
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
void SetOn(const engine::Ref<engine::GameObject>& o, bool on) { SetOn(o.get(), on); }
// Finds the object that holds a label, so a whole row can be hidden and not just its text. A
// missing component or one without a parent gives null, which SetOn accepts.
engine::GameObject* ParentOf(engine::Component* c) {
    engine::Transform* p = c ? c->transform()->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}
}  // namespace

void GameWindow::Awake() {
    instance = this;
    GameController::TeamJoiningRequested->Subscribe(this, &GameWindow::ShowTeamJoiningPanel);
    GameController::OurPlayerCreated->Subscribe(this, &GameWindow::OnOurPlayerCreated);
    GameController::MatchFinidhed->Subscribe(this, &GameWindow::OnMatchFinished);
    GameController::ContinueMatch->Subscribe(this, &GameWindow::OnContinurGame);
    GameController::TeamScoresChanged->Subscribe(this, &GameWindow::UpdateFragsCount);
    // The event carries no lines, so the handler reads the controller's current list and redraws
    // all the slots from it.
    GameController::ChatChanged->Subscribe(this, [this] {
        if (GameController* gc = GameController::instance) SetChatText(gc->ChatMessages);
    });
    // The character is ignored: a change in anyone's counters refreshes the score, because team
    // scores depend on others too.
    CharacterCounters::CountersChanged->Subscribe(this, [this](CharacterMotor*) { UpdateFragsCount(); });
    // The gun in hand decides whether the crosshair shows.
    WeaponsMatch::GunShown->Subscribe(this, [this](BaseWeaponScript* gun) { ShowCrosshair(gun->showCrosshair); });
    // Our character coming back flashes the screen.
    CharacterEvents::PlayerRespawned->Subscribe(this, [this](CharacterMotor* c) {
        GameController* gc = GameController::instance;
        // The event is raised for characters in general, so ours has to be picked out or the
        // screen would flash for other players' respawns as well.
        if (c && gc && gc->OurCharacter() == c) ShowRespawnWhiteScreen(true);
    });
    // The control switcher's sniper view and its return to the on-foot controls.
    CarOrPlayerSwitcher::SniperOverlayShown->Subscribe(this, &GameWindow::OnEnterSniperMode);
    CarOrPlayerSwitcher::PlayerModeEntered->Subscribe(this, &GameWindow::OnEnterPlayerMode);
    CarOrPlayerSwitcher::VehicleModeEntered->Subscribe(this, &GameWindow::OnEnterVehicleMode);
    // Near a free vehicle: the get-in button.
    CharacterSeat::CarOffered->Subscribe(this, [this](CharacterMotor* c, bool show) {
        // Offers made to other players' characters, or to ours while it is already riding, leave
        // the button as it is. Holding an item keeps it hidden even when a vehicle is offered.
        if (character::IsLocalPlayer(c) && !character::IsInVehicle(c)) ShowGetInCarBtn(show && !OurPlayerHolds(c));
    });
    // An item on our beam hides it; letting go shows it again if a vehicle is still offered.
    PlayerInventaryManager::OurHoldingChanged->Subscribe(this, [this](bool holding) {
        GameController* gc = GameController::instance;
        CharacterMotor* c = gc ? gc->OurCharacter() : nullptr;
        // VehicleOf can already name a vehicle we merely stand near, which is why IsInVehicle is
        // asked separately: the button belongs to the state between the two.
        ShowGetInCarBtn(!holding && character::VehicleOf(c) && !character::IsInVehicle(c));
    });
}

void GameWindow::Start() {
    GameController* gc = GameController::instance;
    // A team request raised before Awake subscribed would be missed; the controller's
    // waitingForTeam flag still tells of it here. The second test avoids showing a panel that the
    // event has already opened.
    if (gc && gc->waitingForTeam && !isTeamJoiningPanelShown()) ShowTeamJoiningPanel();
}

void GameWindow::OnDestroy() {
    // A window that has been replaced leaves the newer instance in place.
    if (instance.get() == this) instance = nullptr;
}

// Answers whether anything on screen needs a free pointer; LateUpdate relies on it for the mouse.
// A new panel with buttons has to be added here, or the mouse stays captured while it is open. The
// objects are tested in the hierarchy, so a panel that is switched on under a hidden parent does
// not count.
bool GameWindow::isPointerPanelShown() const {
    auto shown = [](const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); };
    const MyKillerWindow* killer = MyKillerWindow::instance;
    if (isTeamJoiningPanelShown() || shown(PausePanel) || shown(playersListWidget) || (killer && killer->IsShown()))
        return true;
    // Typing frees the mouse too; the kick window has its rows.
    const KickOutWindow* kick = KickOutWindow::instance;
    if (isTypingChat() || (kick && kick->shown())) return true;
    // The final tables and the survival end window have buttons too.
    // The sandbox's catalogue is picked from with the pointer.
    if (shown(inventaryWidget)) return true;
    return shown(FinalTable) || shown(teamFightFinalTable) || shown(captureFlagFinalTable) || shown(survivalEndPanel);
}

// The buttons of a panel need a free pointer; looking takes the mouse back once they close.
void GameWindow::LateUpdate() {
    // Comes before the mobile return, since the typed line has to be drawn there too; only the
    // mouse handling below is for desktop.
    DrawChatInput();
    if (GameController::isMobile.get()) return;
    if (isPointerPanelShown()) {
        // freedMouse_ records that the capture was taken away here. If the mouse was already free
        // when the panel opened, the flag stays unset and closing the panel does not capture it.
        // If something asks for the capture while a panel is open, it is taken away again on the
        // next frame and given back at the end.
        if (MouseCapture::wanted.get()) {
            MouseCapture::wanted = false;
            freedMouse_ = true;
        }
    } else if (freedMouse_) {
        MouseCapture::wanted = true;
        freedMouse_ = false;
    }
}

// A team given some other way (the command line's side) closes the panel.
void GameWindow::OnOurPlayerCreated(CharacterMotor*) {
    HideConnectionPanel();
    if (isTeamJoiningPanelShown()) HideTeamJoiningPanel();
}

// Hides the playing interface and opens the table for the current mode. The team modes prefer
// their table component's ShowTable and fall back to switching the object on when the component is
// not found. Sandbox and survival open nothing here.
void GameWindow::OnMatchFinished() {
    SetOn(MainUI, false);
    switch (GameController::gameType()) {
        // Switching the object on is enough: the deathmatch table builds itself and pays the
        // reward when it is enabled.
        case GameMode::PvP: SetOn(FinalTable, true); break;
        case GameMode::TeamFight:
            if (auto* t = teamFightFinalTable ? teamFightFinalTable->GetComponent<TeamFightFinalTable>() : nullptr)
                t->ShowTable();
            else SetOn(teamFightFinalTable, true);
            break;
        case GameMode::CaptureFlag:
            if (auto* t = captureFlagFinalTable ? captureFlagFinalTable->GetComponent<CaptureFlagFinalTable>() : nullptr)
                t->ShowTable();
            else SetOn(captureFlagFinalTable, true);
            break;
        case GameMode::Sandbox:
        case GameMode::ZombieSurvival: break;
    }
}

// Mirrors OnMatchFinished case by case, so a mode given a table there needs its closing step here.
// Hiding the deathmatch table also matters for the next match, because the table is built on being
// enabled.
void GameWindow::OnContinurGame() {
    SetOn(MainUI, true);
    switch (GameController::gameType()) {
        case GameMode::PvP: SetOn(FinalTable, false); break;
        case GameMode::TeamFight:
            if (auto* t = teamFightFinalTable ? teamFightFinalTable->GetComponent<TeamFightFinalTable>() : nullptr)
                t->HideTable();
            else SetOn(teamFightFinalTable, false);
            break;
        case GameMode::CaptureFlag:
            if (auto* t = captureFlagFinalTable ? captureFlagFinalTable->GetComponent<CaptureFlagFinalTable>() : nullptr)
                t->HideTable();
            else SetOn(captureFlagFinalTable, false);
            break;
        case GameMode::Sandbox:
        case GameMode::ZombieSurvival: break;
    }
}

void GameWindow::ShowMainUI(bool show) { SetOn(MainUI, show); }

void GameWindow::OnMenuButtonClick() {
    if (GameController* gc = GameController::instance) gc->GoToMainMenu();
}

void GameWindow::OnRestartButtonClick() { engine::SceneManager::LoadScene(RestartScene); }

void GameWindow::OnPause() { SetOn(PausePanel, true); }
void GameWindow::OnPauseExit() { SetOn(PausePanel, false); }

void GameWindow::OnNextWeapon(int sign) {
    GameController* gc = GameController::instance;
    if (PlayerWeaponManager* weapons = character::WeaponsOf(gc ? gc->OurCharacter() : nullptr))
        weapons->SelectNextWeapon(sign);
}

void GameWindow::PrintConnectionLog(const std::string& log) {
    // Entries are appended under the earlier ones, each on its own line.
    if (ConnectionLog) ConnectionLog->text = ConnectionLog->text + "\n" + log;
}

void GameWindow::HideConnectionPanel() { SetOn(ConnectionPanel, false); }

void GameWindow::UpdateFragsCount() {
    if (fragsWidget) fragsWidget->UpdateFragsCount();
}

// Fills the slots from the front of the list and hides the rest. With 5 slots and 2 lines, slots 0
// and 1 show and slots 2 to 4 are emptied and hidden; lines beyond the last slot are not drawn.
// Each slot needs a parent of its own, since hiding an unused slot hides everything under that
// parent.
void GameWindow::SetChatText(const std::vector<ChatMessage>& lines) {
    for (auto& slot : chatLines) SetOn(ParentOf(slot.get()), false);
    for (std::size_t i = 0; i < chatLines.size(); ++i) {
        engine::Text* slot = chatLines[i].get();
        if (!slot) continue;
        engine::GameObject* parent = ParentOf(slot);
        if (i < lines.size()) {
            SetOn(parent, true);
            slot->text = lines[i].text;
            // An empty message would otherwise leave a bare row on screen.
            if (slot->text.empty()) SetOn(parent, false);
        } else {
            slot->text.clear();
            SetOn(parent, false);
        }
    }
}

namespace {
// The chat component sits on our character's object, so there is none until that character exists;
// callers must expect null.
ChatController* OurChat() {
    GameController* gc = GameController::instance;
    CharacterMotor* me = gc ? gc->OurCharacter() : nullptr;
    return me ? character::ObjectOf(me)->GetComponent<ChatController>() : nullptr;
}
}  // namespace

void GameWindow::OnWriteChatMeesgeBtn() {
    if (ChatController* chat = OurChat()) chat->OpenKeyboard();
}

bool GameWindow::isTypingChat() const {
    const ChatController* chat = OurChat();
    return chat && chat->typing();
}

// Shows the input line exactly while we are typing. As it runs each frame, the widget's visibility
// follows the chat's typing state and is not remembered here.
void GameWindow::DrawChatInput() {
    const ChatController* chat = OurChat();
    const bool typing = chat && chat->typing();
    SetOn(ChatWidget, typing);
    if (!typing || !chatInput) return;
    // The keyboard is read only after typing() has held, which the return above ensures.
    const std::string& typed = chat->touchScreenKeyboard->text();
    // Markup typed by the player then appears as plain characters instead of styling the line.
    chatInput->supportRichText = false;
    // The underscore serves as a caret: "hi" is drawn as "hi_", and an empty line shows the
    // placeholder without one.
    chatInput->text = typed.empty() ? std::string(ChatController::Placeholder) : typed + "_";
}

void GameWindow::OnOpenChatBtn() { SetOn(ChatWidget, ChatWidget && !ChatWidget->activeSelf()); }

void GameWindow::ShowRespawnWhiteScreen(bool) {
    if (respawnPanel) respawnPanel->Show();
}

// Both aim colours share the opacity 0.67, so the sight changes from light grey to red without
// becoming more or less visible.
void GameWindow::HighlightAim() {
    if (AimSprite) AimSprite->color = engine::Color{0.8f, 0, 0, 0.67f};
}
void GameWindow::DeHighlightAim() {
    if (AimSprite) AimSprite->color = engine::Color{0.8f, 0.8f, 0.8f, 0.67f};
}

void GameWindow::HideWaitingOtherPlayersPanel(int) { SetOn(WaitingOtherPlayersPanel, false); }
void GameWindow::ShowSurvivalPnel() { SetOn(survivalEndPanel, true); }

void GameWindow::ShowTeamJoiningPanel() {
    if (teamSelectionPanel) teamSelectionPanel->Show();
}

// Also brings MainUI back, so closing the panel always returns the player to the playing
// interface, whichever path closed it.
void GameWindow::HideTeamJoiningPanel() {
    SetOn(MainUI, true);
    if (teamSelectionPanel) SetOn(teamSelectionPanel->gameObject(), false);
}

bool GameWindow::isTeamJoiningPanelShown() const {
    // Looks at the panel's own switch, not the hierarchy, so it still counts as shown while a
    // parent is hidden.
    return teamSelectionPanel && teamSelectionPanel->gameObject()->activeSelf();
}

void GameWindow::ShowGetInCarBtn(bool show) { SetOn(getInCarButton, show); }

bool GameWindow::OurPlayerHolds(CharacterMotor* c) {
    engine::GameObject* o = character::ObjectOf(c);
    auto* m = o ? o->GetComponent<PlayerInventaryManager>() : nullptr;
    return m && m->currentItemObject;
}

// Undoes OnEnterVehicleMode. The event does not say which vehicle was left, so all four vehicle
// panels are closed.
void GameWindow::OnEnterPlayerMode() {
    for (auto* p : {&CarControlsPanel, &HeliControlsPanel, &PlaneControlsPanel, &HorseControlsPanel}) SetOn(*p, false);
    SetOn(PlayerControlsPanel, true);
    // Hidden even if a vehicle stands right beside us; the next offer or a change in what we hold
    // decides about it again.
    SetOn(getInCarButton, false);
    SetOn(leaveCarButton, false);
    // The inventory controls return only in the sandbox, while entering a vehicle hides them in
    // whatever mode is running.
    if (GameController::gameType() == GameMode::Sandbox) {
        if (InventaryWidget* w = InventaryWidget::instance) w->ShawInventoryCallBtn(true);
        if (InventoryInputController* p = InventoryInputController::instance) SetOn(p->controls, true);
    }
    SetOn(cameraModeBtn, true);
    // This is the on-foot default; a gun shown afterwards can still hide the crosshair through
    // ShowCrosshair.
    SetOn(crosshair, true);
}

// Opens the panel for this type without closing the other vehicle panels, so it counts on
// OnEnterPlayerMode having run between two vehicles of different types. Cars and motorbikes share
// one panel.
void GameWindow::OnEnterVehicleMode(VehicleType type) {
    switch (type) {
        case VehicleType::Heli: SetOn(HeliControlsPanel, true); break;
        case VehicleType::Plane: SetOn(PlaneControlsPanel, true); break;
        case VehicleType::Horse: SetOn(HorseControlsPanel, true); break;
        case VehicleType::Car:
        case VehicleType::Moto: SetOn(CarControlsPanel, true); break;
    }
    SetOn(PlayerControlsPanel, false);
    if (InventaryWidget* w = InventaryWidget::instance) w->ShawAllInventoryWidgetUI(false);
    if (InventoryInputController* p = InventoryInputController::instance) SetOn(p->controls, false);
    SetOn(cameraModeBtn, false);
    SetOn(getInCarButton, false);
    SetOn(leaveCarButton, true);
    // An armed vehicle's gun goes where the crosshair points.
    GameController* gc = GameController::instance;
    Vehicle* ride = character::VehicleOf(gc ? gc->OurCharacter() : nullptr);
    // In an unarmed vehicle, or when no ride is found, there is nothing to aim and the crosshair
    // goes.
    SetOn(crosshair, ride && ride->Shootable());
}

void GameWindow::ShowCrosshair(bool show) { SetOn(crosshair, show); }

// True toggles the catalogue's window as its call button does; false closes it.
void GameWindow::ShowInventary(bool show) {
    InventaryWidget* w = InventaryWidget::instance;
    if (!w) return;
    if (show) w->Show();
    else w->CloseWidget();
}

void GameWindow::OnEnterSniperMode(bool on) { SetOn(sniperAimPanel, on); }
void GameWindow::ShowKickOutWindow() {
    SetOn(PausePanel, false);  // opened from the pause panel: the list takes its place
    if (KickOutWindow* kick = kickOutWindow ? kickOutWindow->GetComponent<KickOutWindow>() : nullptr) kick->Show(true);
}

void GameWindow::SetAmmo(int count) {
    if (ammoCount) ammoCount->text = std::to_string(count);
}

// A kind of grenade we have none of disappears with its whole holder: with 2 and 0, the first
// shows "2" and the smoke counter is hidden. Its text is still set to "0", so nothing stale
// appears later.
void GameWindow::SetGrenades(int val, int smoke) {
    if (grenadesCount) {
        grenadesCount->text = std::to_string(val);
        SetOn(ParentOf(grenadesCount.get()), val > 0);
    }
    if (smokeGrenadesCount) {
        smokeGrenadesCount->text = std::to_string(smoke);
        SetOn(ParentOf(smokeGrenadesCount.get()), smoke > 0);
    }
}

void GameWindow::AnimatePanel(engine::RectTransform* panel, engine::Vector3 start, engine::Vector3 end, float duration) {
    if (panel) StartRoutine(AnimatePanelRoutine(panel, start, end, duration));
}

// Moves the panel in a straight line, one step per frame. Time is added before the first
// placement, so the start position itself is not drawn: over 1 s with frames of 0.25 s the panel
// stands at 25, 50 and 75 percent of the way and then at the end.
engine::Routine GameWindow::AnimatePanelRoutine(engine::RectTransform* panel, engine::Vector3 start, engine::Vector3 end,
                                                float duration) {
    // The panel may be destroyed while the routine waits for a frame. The reference then tests as
    // empty and the routine stops, where a plain pointer would dangle.
    engine::Ref<engine::RectTransform> rect(panel);
    for (float t = 0;;) {
        if (!rect) co_return;
        t += engine::Time::deltaTime();
        // Writes the exact end, so a long last frame cannot overshoot. A duration of zero lands
        // here on the first step.
        if (t >= duration) {
            rect->SetAnchoredPosition3D(end);
            co_return;
        }
        const float k = std::clamp(duration > 0 ? t / duration : 1.0f, 0.0f, 1.0f);
        rect->SetAnchoredPosition3D(start + (end - start) * k);
        co_await engine::NextFrame();
    }
}

void GameWindow::ShowPanel(engine::CanvasGroup* panel, float duration, float startAlpha, float endAlpha) {
    if (panel) StartRoutine(ShowPanelRoutine(panel, duration, startAlpha, endAlpha));
}

engine::Routine GameWindow::ShowPanelRoutine(engine::CanvasGroup* panel, float duration, float startAlpha,
                                             float endAlpha) {
    engine::Ref<engine::CanvasGroup> group(panel);
    // A start of -1 means fading from the panel's present opacity. From 0.4 to 1 over 1 s, a first
    // frame of 0.25 s gives 0.4 + 0.6 * 0.25 = 0.55.
    const float from = startAlpha == -1 ? panel->alpha : startAlpha;
    for (float t = 0;;) {
        if (!group) co_return;
        t += engine::Time::deltaTime();
        if (t >= duration) {
            group->alpha = endAlpha;
            co_return;
        }
        // Needs no clamp or zero check: this line is reached only while t is below duration, so
        // the fraction stays under 1 and a zero duration has already returned.
        group->alpha = from + (endAlpha - from) * (t / duration);
        co_await engine::NextFrame();
    }
}

}  // namespace game
