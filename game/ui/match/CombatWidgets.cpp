/*
 * Drives the match screen's reactions to combat, mostly through events of GameController and
 * CharacterEvents. Kill credits show a pop-up with a sound and a timed hide. Our own death opens
 * the killer window, after any survival end window, and a countdown then unlocks Continue. Hits on
 * our character spawn indicators, which LateUpdate keeps in place around the centre until they
 * fade out or newer ones push them out.
 */
#include "game/ui/match/CombatWidgets.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RichText.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/platform/tween/Tween.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cameras/CarOrPlayerSwitcher.h"
#include "game/character/CharacterDamage.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"
#include "game/modes/SurvivalEndWindow.h"
#include "game/ui/match/GameWindow.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(KillEventsWidget) {
    t.Field("kill", &KillEventsWidget::kill);
    t.Field("killAssist", &KillEventsWidget::killAssist);
    t.Field("revenge", &KillEventsWidget::revenge);
    t.Field("killSoundFX", &KillEventsWidget::killSoundFX);
    t.Field("killAssistSoundFX", &KillEventsWidget::killAssistSoundFX);
    t.Field("revengeSoundFX", &KillEventsWidget::revengeSoundFX);
    t.Field("audioSource", &KillEventsWidget::audioSource);
    t.Method("OnPlayerMakeKill", &KillEventsWidget::OnPlayerMakeKill);
    t.Method("OnPlayerMakeKillAssist", &KillEventsWidget::OnPlayerMakeKillAssist);
    t.Method("OnPlayerMakeRevenge", &KillEventsWidget::OnPlayerMakeRevenge);
}

ENGINE_REGISTER(MyKillerWindow) {
    t.Field("myWindow", &MyKillerWindow::myWindow);
    t.Field("killerName", &MyKillerWindow::killerName);
    t.Field("continueBtn", &MyKillerWindow::continueBtn);
    t.Field("counterText", &MyKillerWindow::counterText);
    t.Field("mainUI", &MyKillerWindow::mainUI);
    t.Method("OnContinueClick", &MyKillerWindow::OnContinueClick);
}

ENGINE_REGISTER(DamageFXWidget) {
    t.Field("fxTemplate", &DamageFXWidget::fxTemplate);
    t.Field("radius", &DamageFXWidget::radius);
}

// No fields are registered: OnDamagedBySomeone fills them in when it spawns an indicator.
ENGINE_REGISTER(DamageIndicator) {}

// The name must match the string that OnEnable hands to CancelInvoke and Invoke.
ENGINE_REGISTER(AutoHideAfter) { t.Method("Hide", &AutoHideAfter::Hide); }

namespace {
// Accepts null and skips objects already in the wanted state, so callers need no checks of their
// own.
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
CharacterMotor* OurPlayer() {
    GameController* gc = GameController::instance;
    return gc ? gc->OurCharacter() : nullptr;
}
}  // namespace

// ---- kill pop-ups ----

void KillEventsWidget::Start() {
    // A source assigned beforehand wins; otherwise the one on this object is used.
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    GameController::PlayerMakeKill->Subscribe(this, &KillEventsWidget::OnPlayerMakeKill);
    GameController::PlayerMakeKillAssist->Subscribe(this, &KillEventsWidget::OnPlayerMakeKillAssist);
    GameController::PlayerMakeRevenge->Subscribe(this, &KillEventsWidget::OnPlayerMakeRevenge);
}

void KillEventsWidget::OnPlayerMakeKill() { Pop(kill.get(), killSoundFX); }
void KillEventsWidget::OnPlayerMakeKillAssist() { Pop(killAssist.get(), killAssistSoundFX); }
void KillEventsWidget::OnPlayerMakeRevenge() { Pop(revenge.get(), revengeSoundFX); }

void KillEventsWidget::Pop(engine::GameObject* popup, const engine::AssetRef& clip) {
    // Without a pop-up object the sound is skipped too.
    if (!popup) return;
    SetOn(popup, true);
    if (audioSource && !clip.empty()) audioSource->PlayOneShot(clip);
    // Each pop-up hides at its own time: a second one within the time does not extend the first.
    StartRoutine(HideAfter(popup));
}

engine::Routine KillEventsWidget::HideAfter(engine::Ref<engine::GameObject> popup) {
    co_await engine::Seconds(ShownSeconds);
    SetOn(popup.get(), false);
}

// ---- killer window ----

void MyKillerWindow::Awake() { instance = this; }

void MyKillerWindow::OnDestroy() {
    // Cleared only if it still points here, so a window that has since taken the place is not
    // lost.
    if (instance.get() == this) instance = nullptr;
}

void MyKillerWindow::Start() { StartRoutine(Subscribe()); }

engine::Routine MyKillerWindow::Subscribe() {
    GameController::MatchFinidhed->Subscribe(this, [this] { OnMatchFinished(); });
    // Deaths are listened for only once our character exists, while the end of the match is
    // listened for from the start.
    co_await engine::Until([] { return OurPlayer() != nullptr; });
    CharacterEvents::PlayerCrashed->Subscribe(this, [this](CharacterMotor* c) {
        // The event reports any character's crash. Ours is looked up at that moment, so the test
        // still holds if our character has been replaced.
        if (c && c == OurPlayer()) OnPlayerKilled(c);
    });
}

bool MyKillerWindow::IsShown() const { return myWindow && myWindow->activeSelf(); }

void MyKillerWindow::ShowMainUI(bool show) {
    if (GameWindow* gw = GameWindow::instance) gw->ShowMainUI(show);
    SetOn(mainUI.get(), show);
}

void MyKillerWindow::OnPlayerKilled(CharacterMotor* player) {
    // A new death replaces a wait still pending, so the window is not opened twice.
    if (waitForSurvivalEnd_) StopRoutine(waitForSurvivalEnd_);
    waitForSurvivalEnd_ = StartRoutine(ShowAfterSurvivalEnd(character::Hold(player)));
}

// A survival run's end window comes first (it opens as our player falls); the killer window
// and its way back into the waves follow once it is closed with play again.
engine::Routine MyKillerWindow::ShowAfterSurvivalEnd(engine::Ref<CharacterMotor> player) {
    if (GameController::gameType() == GameMode::ZombieSurvival) {
        // The end window opens in answer to the same death, so it gets a frame to appear; without
        // that the check below could pass before it is up.
        co_await engine::NextFrame();
        co_await engine::Until([] {
            // A window counts as closed when it or one of its parents is inactive.
            for (SurvivalEndWindow* w : engine::FindObjectsOfType<SurvivalEndWindow>())
                if (w->gameObject()->activeInHierarchy()) return false;
            return true;
        });
    }
    // The routine is about to end, so its handle is dropped and a later death does not try to stop
    // it.
    waitForSurvivalEnd_ = {};
    Open(character::Held(player));
}

void MyKillerWindow::Open(CharacterMotor* player) {
    // Continue stays locked until Countdown has run out.
    if (continueBtn) continueBtn->interactable = false;
    ShowMainUI(false);
    SetOn(myWindow.get(), true);
    const CharacterDamage* damage = player ? character::ObjectOf(player)->GetComponent<CharacterDamage>() : nullptr;
    // Stays null without a player, a damage component or a known killer; the name label is then
    // hidden, so no earlier killer's name remains on screen.
    const CharacterMotor* killer = damage ? damage->LastKiller() : nullptr;
    if (killerName) {
        if (killer) {
            // The name as typed: no markup of his is drawn.
            killerName->text = engine::EscapeRichText(character::InfoOf(killer).name);
        }
        SetOn(killerName->gameObject(), killer != nullptr);
    }
    // A countdown left from an earlier opening would unlock Continue too early.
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
    // The text is written before the decrement: 4 after one second, 3 after two, 2 after three.
    // After four seconds it writes 1, count reaches 0 and the label is hidden straight away, so
    // the 1 does not stay up.
    while (count > 0) {
        co_await engine::Seconds(1);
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
    if (CarOrPlayerSwitcher* s = CarOrPlayerSwitcher::instance) {
        // With a switcher, leaving the killer camera is its job; without one, our character is
        // respawned directly.
        s->DisableKillerCamera(true);
    } else if (CharacterMotor* me = OurPlayer()) {
        if (CharacterDamage* d = character::ObjectOf(me)->GetComponent<CharacterDamage>()) d->Respawn();
    }
}

void MyKillerWindow::OnMatchFinished() {
    // The match can end while nobody is looking at the killer window; the camera is then left
    // alone.
    if (!IsShown()) return;
    if (CarOrPlayerSwitcher* s = CarOrPlayerSwitcher::instance) s->DisableKillerCamera(false);
    SetOn(myWindow.get(), false);
}

// ---- damage indicators ----

void DamageFXWidget::Start() {
    // Our character may be created later than this widget; binding then waits for the creation
    // event.
    if (CharacterMotor* me = OurPlayer()) Bind(me);
    else GameController::OurPlayerCreated->Subscribe(this, [this](CharacterMotor* c) { Bind(c); });
}

void DamageFXWidget::Bind(CharacterMotor* player) {
    // Binding happens once: dropping this subscription keeps later creations from adding a second
    // damage handler.
    GameController::OurPlayerCreated->Unsubscribe(this);
    CharacterEvents::DamagedBySomeone->Subscribe(this, [this, p = character::Hold(player)](
                                                          CharacterMotor* sender, int fromWhom) {
        // The event is raised for other characters as well; only hits on the one bound here pass.
        if (sender && sender == character::Held(p)) OnDamagedBySomeone(sender, fromWhom);
    });
}

float DamageFXWidget::ScreenAngle(engine::Vector3 from, engine::Vector3 forward, engine::Vector3 attacker) {
    engine::Vector3 f{forward.x, 0, forward.z};
    // A view pointing straight up or down has no direction on the ground and could not be
    // normalised, so world forward stands in.
    if (f.sqrMagnitude() < 1e-8f) f = {0, 0, 1};
    f = f.normalized();
    // The forward vector turned a quarter to the right on the ground: (0, 0, 1) gives (1, 0, 0).
    const engine::Vector3 right{f.z, 0, -f.x};
    const engine::Vector3 v = attacker - from;
    const float x = engine::Vector3::Dot(v, right), y = engine::Vector3::Dot(v, f);
    // Both axes lie flat, so height plays no part; an attacker exactly above, below or at our
    // position counts as straight ahead.
    if (x == 0 && y == 0) return 0;
    // With x as the first argument, 0 is ahead and angles grow to the right: an attacker due right
    // has y = 0 and gives 90, one due left gives -90.
    return std::atan2(x, y) * engine::Mathf::Rad2Deg;
}

void DamageFXWidget::Place(DamageIndicator& fx, engine::Vector3 origin) const {
    // While the attacker exists his position is refreshed; afterwards the last one stored keeps
    // the indicator pointing there.
    if (fx.attacker) fx.from = fx.attacker->position();
    fx.angle = ScreenAngle(origin, d, fx.from);
    auto* r = fx.GetComponent<engine::RectTransform>();
    if (!r) return;
    const float a = fx.angle * engine::Mathf::Deg2Rad;
    const float s = std::sin(a), c = std::cos(a);
    r->pivot = {0.5f, 0.5f};
    // With radius 150, an angle of 0 gives (0, 150) and a size of 74 by 30; an angle of 90 gives
    // (150, 0) and 30 by 74.
    r->anchoredPosition = {radius * s, radius * c};
    // Long along the circle: flat above and below the centre, tall beside it.
    r->sizeDelta = {Thickness + (Length - Thickness) * std::fabs(c), Thickness + (Length - Thickness) * std::fabs(s)};
}

void DamageFXWidget::LateUpdate() {
    CharacterMotor* me = OurPlayer();
    if (!me) return;
    // The view's yaw, or our character's facing without a camera.
    engine::Camera* cam = engine::Camera::main();
    // Any tilt of the view may stay in d, because ScreenAngle drops the vertical part.
    d = cam ? cam->transform()->forward() : character::TransformOf(me)->forward();
    const engine::Vector3 origin = character::TransformOf(me)->position();
    for (auto& fx : FXList)
        if (DamageIndicator* ind = fx ? fx->GetComponent<DamageIndicator>() : nullptr) Place(*ind, origin);
}

void DamageFXWidget::OnDamagedBySomeone(CharacterMotor* sender, int fromWhom) {
    netservice::Network* net = netservice::Network::Current();
    // An id of 0 is not looked up; a hit without a view behind it gets no indicator, as there is
    // nowhere to point.
    netservice::NetworkView* attacker = net && fromWhom != 0 ? net->FindView(fromWhom) : nullptr;
    if (!attacker || !sender || !fxTemplate) return;
    engine::GameObject* fx = engine::Instantiate(fxTemplate.get(), transform());
    fx->SetActive(true);
    fx->transform()->SetLocalScale(engine::Vector3::one());
    DamageIndicator* ind = fx->GetComponent<DamageIndicator>();
    if (!ind) ind = fx->AddComponent<DamageIndicator>();
    ind->attacker = attacker->transform();
    ind->attackerViewId = fromWhom;
    ind->from = attacker->transform()->position();
    // Taken now instead of waiting for LateUpdate, so that Place below works with the current
    // view.
    if (engine::Camera* cam = engine::Camera::main()) d = cam->transform()->forward();
    else d = character::TransformOf(sender)->forward();
    Place(*ind, character::TransformOf(sender)->position());
    FXList.emplace_back(fx);
    // The list runs from oldest to newest, so a sixth indicator pushes out the first.
    if (FXList.size() > MaxShown) {
        engine::Destroy(FXList.front().get());
        FXList.erase(FXList.begin());
    }
    if (auto* image = fx->GetComponent<engine::Image>()) {
        engine::Tween::Fade(
            image, [image] { return image->color.a; }, [image](float a) { image->color.a = a; }, 0, FadeSeconds)
            .OnComplete([this, ref = engine::Ref<engine::GameObject>(fx)] { Remove(ref.get()); });
    }
}

void DamageFXWidget::Remove(engine::GameObject* fx) {
    // Entries whose object is already gone are swept out too, so a null fx is accepted.
    std::erase_if(FXList, [fx](const engine::Ref<engine::GameObject>& r) { return !r || r.get() == fx; });
    if (fx) engine::Destroy(fx);
}

// ---- auto hide ----

void AutoHideAfter::OnEnable() {
    // Being enabled again restarts the half second; a call still pending from before would hide
    // the object early.
    CancelInvoke("Hide");
    Invoke("Hide", HideSeconds);
}

void AutoHideAfter::Hide() { SetOn(gameObject(), false); }

}  // namespace game
