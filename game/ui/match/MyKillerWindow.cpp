/*
 * Runs the screen between our player's death and his return. Subscribe listens for deaths and the
 * match's end; a death of ours starts ShowAfterSurvivalEnd, which leads to Open and then
 * Countdown, and the countdown's end enables Continue. OnContinueClick restores the interface and
 * hands over to the camera switcher or respawns directly. The two routine handles let a new death
 * replace a wait or countdown still running.
 */
#include "game/ui/match/MyKillerWindow.h"

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/cameras/CarOrPlayerSwitcher.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"
#include "game/modes/SurvivalEndWindow.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/OurPlayer.h"

namespace game {

namespace {
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

ENGINE_REGISTER(MyKillerWindow) {
    t.Field("myWindow", &MyKillerWindow::myWindow);
    t.Field("killerName", &MyKillerWindow::killerName);
    t.Field("continueBtn", &MyKillerWindow::continueBtn);
    t.Field("counterText", &MyKillerWindow::counterText);
    t.Field("mainUI", &MyKillerWindow::mainUI);
    t.Method("OnContinueClick", &MyKillerWindow::OnContinueClick);
}

void MyKillerWindow::Awake() { instance = this; }

void MyKillerWindow::OnDestroy() {
    // A newer window that has taken the slot is left in place.
    if (instance.get() == this) instance = nullptr;
}

void MyKillerWindow::Start() { StartRoutine(Subscribe()); }

engine::Routine MyKillerWindow::Subscribe() {
    GameController::MatchFinidhed->Subscribe(this, [this] { OnMatchFinished(); });
    co_await engine::Until([] { return OurPlayer() != nullptr; });
    CharacterEvents::PlayerCrashed->Subscribe(this, [this](CharacterMotor* c) {
        // The event reports any character's crash, so it is compared with our character as it is
        // at that moment.
        if (c && c == OurPlayer()) OnPlayerKilled(c);
    });
}

bool MyKillerWindow::IsShown() const { return myWindow && myWindow->activeSelf(); }

void MyKillerWindow::ShowMainUI(bool show) {
    if (GameWindow* gw = GameWindow::instance) gw->ShowMainUI(show);
    SetOn(mainUI.get(), show);
}

void MyKillerWindow::OnPlayerKilled(CharacterMotor* player) {
    // A second death during the wait replaces it, so Open does not run twice.
    if (waitForSurvivalEnd_) StopRoutine(waitForSurvivalEnd_);
    waitForSurvivalEnd_ = StartRoutine(ShowAfterSurvivalEnd(character::Hold(player)));
}

// A survival run's end window comes first (it opens as our player falls); the killer window
// and its way back into the waves follow once it is closed with play again.
engine::Routine MyKillerWindow::ShowAfterSurvivalEnd(engine::Ref<CharacterMotor> player) {
    if (GameController::gameType() == GameMode::ZombieSurvival) {
        // The end window may not be active yet in the frame of the death. Without this wait the
        // check below could find none and pass at once.
        co_await engine::NextFrame();
        co_await engine::Until([] {
            for (SurvivalEndWindow* w : engine::FindObjectsOfType<SurvivalEndWindow>())
                if (w->gameObject()->activeInHierarchy()) return false;
            return true;
        });
    }
    // This routine is about to end, so its handle is emptied and a later death does not try to
    // stop it.
    waitForSurvivalEnd_ = {};
    Open(character::Held(player));
}

void MyKillerWindow::Open(CharacterMotor* player) {
    // Disabled until Countdown finishes, also when the window opens again.
    if (continueBtn) continueBtn->interactable = false;
    ShowMainUI(false);
    SetOn(myWindow.get(), true);
    const CharacterDamage* damage = player ? character::ObjectOf(player)->GetComponent<CharacterDamage>() : nullptr;
    const CharacterMotor* killer = damage ? damage->LastKiller() : nullptr;
    if (killerName) {
        if (killer) {
            // The name as typed: no markup of his is drawn.
            killerName->text = engine::EscapeRichText(character::InfoOf(killer).name);
        }
        // With no known killer the label is hidden, so a name from an earlier death does not show.
        SetOn(killerName->gameObject(), killer != nullptr);
    }
    if (countdown_) StopRoutine(countdown_);
    countdown_ = StartRoutine(Countdown());
}

// Reads 4 for two seconds, then 3 and 2; Continue works after four seconds.
engine::Routine MyKillerWindow::Countdown() {
    int count = CountdownFrom;
    if (counterText) {
        SetOn(counterText->gameObject(), true);
        counterText->text = std::to_string(count);
    }
    while (count > 0) {
        co_await engine::Seconds(1);
        // Written before the decrement, so 4 is written again after the first second. The 1
        // written after the fourth is hidden in the same step, as the loop ends there.
        if (counterText) counterText->text = std::to_string(count);
        --count;
    }
    countdown_ = {};
    if (continueBtn) continueBtn->interactable = true;
    if (counterText) SetOn(counterText->gameObject(), false);
}

void MyKillerWindow::OnContinueClick() {
    ShowMainUI(true);
    SetOn(myWindow.get(), false);
    // With a switcher the way back goes through it; Respawn is called from here only when there is
    // none.
    if (CarOrPlayerSwitcher* s = CarOrPlayerSwitcher::instance) {
        s->DisableKillerCamera(true);
    } else if (CharacterMotor* me = OurPlayer()) {
        if (CharacterDamage* d = character::ObjectOf(me)->GetComponent<CharacterDamage>()) d->Respawn();
    }
}

void MyKillerWindow::OnMatchFinished() {
    // A match can end with the window closed, and then the killer camera is left alone.
    if (!IsShown()) return;
    if (CarOrPlayerSwitcher* s = CarOrPlayerSwitcher::instance) s->DisableKillerCamera(false);
    SetOn(myWindow.get(), false);
}

}  // namespace game
