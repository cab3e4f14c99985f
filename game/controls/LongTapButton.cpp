/*
 * Times a hold with a routine that advances once a frame and shows its progress until PeriodTime
 * has passed. Pointer events lead to OnTouchDown and OnTouchUp, which data can also call by name.
 * A release stops the routine, reports the progress and puts the display back to 0.
 */
#include "game/controls/LongTapButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/controls/ILongBtnTapUIUpdater.h"

namespace game {

ENGINE_REGISTER(LongTapButton) {
    t.Field("OnLongTapUpIncomplete", &LongTapButton::OnLongTapUpIncomplete);
    t.Field("OnLongTapComplete", &LongTapButton::OnLongTapComplete);
    t.Field("PeriodTime", &LongTapButton::PeriodTime).Range(0.01, 600);
    t.Method("OnTouchDown", &LongTapButton::OnTouchDown);
    t.Method("OnTouchUp", &LongTapButton::OnTouchUp);
}

void LongTapButton::Start() {
    // A display already set by code is kept.
    if (progressOwner_) return;
    for (engine::Component* c : GetComponentsInChildren<engine::Component>(true))
        if (auto* l = dynamic_cast<ILongBtnTapUIUpdater*>(c)) {
            SetProgressListener(l, c);
            break;
        }
}

void LongTapButton::SetProgressListener(ILongBtnTapUIUpdater* listener, engine::Component* owner) {
    progressListener = listener;
    progressOwner_ = owner;
}

void LongTapButton::ShowProgress(float value) {
    if (progressOwner_ && progressListener) progressListener->SetValue(value);
}

void LongTapButton::OnDestroy() { OnLongTapUpIncomplete.RemoveAllListeners(); }

void LongTapButton::OnPointerDown(engine::PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) OnTouchDown();
}

void LongTapButton::OnPointerUp(engine::PointerEventData& e) {
    Selectable::OnPointerUp(e);
    // Not tied to IsInteractable, so a hold still ends when the button was disabled in the middle
    // of it.
    OnTouchUp();
}

void LongTapButton::OnTouchDown() {
    holdTime = engine::Time::time();
    TouchDown.Raise();
    // A press while a hold still runs starts a new hold: completion is raised once per hold.
    StopRoutine(touchCRT);
    touchCRT = StartRoutine(Progress());
}

engine::Routine LongTapButton::Progress() {
    float t = 0;
    while (t < PeriodTime) {
        t += engine::Time::deltaTime();
        // The last step may pass 1: with a PeriodTime of 1.8 and frames of 0.5 s, t ends at 2.0
        // and progress at about 1.11.
        progress = t / PeriodTime;
        ShowProgress(progress);
        co_await engine::NextFrame();
    }
    // Cleared before the event, so a listener that calls OnTouchDown or OnTouchUp does not stop
    // the routine it is running in.
    touchCRT = {};
    OnLongTapComplete.Invoke();
}

void LongTapButton::OnTouchUp() {
    // After a completed hold this still carries 1 or slightly more, so listeners tell an early
    // release by a value below 1. The reset of progress has to come after it.
    OnLongTapUpIncomplete.Invoke(progress);
    StopRoutine(touchCRT);
    touchCRT = {};
    // Measured by the clock, so it keeps growing after completion: 3.6 s with a PeriodTime of 1.8
    // gives 2.
    if (TouchUp.count() > 0) TouchUp.Raise((engine::Time::time() - holdTime) / PeriodTime);
    ShowProgress(0);
    progress = 0;
}

}  // namespace game
