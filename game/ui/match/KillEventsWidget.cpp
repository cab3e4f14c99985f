/*
 * Shows a pop-up and plays its sound when our player is credited with a kill, an assist or a
 * revenge. Start subscribes to the three match events, and their handlers all go through Pop,
 * which starts a HideAfter routine for the object it showed.
 */
#include "game/ui/match/KillEventsWidget.h"

#include "engine/audio/AudioSource.h"
#include "game/match/GameController.h"

namespace game {

namespace {
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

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

void KillEventsWidget::Start() {
    // A source set in the scene wins over one on this object. With neither, the pop-ups still
    // show, silently.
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
    // With 1.3 s shown, kills at 0 s and 1 s give one pop-up that hides at 1.3 s; the second
    // routine finds it already off at 2.3 s.
    co_await engine::Seconds(ShownSeconds);
    SetOn(popup.get(), false);
}

}  // namespace game
