/*
 * Plays a timed flash on fadeImg, with _tweener holding the current fade so that the next one can
 * finish it first.
 */
#include "game/ui/match/RespawnFadePanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace game {

namespace {
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

ENGINE_REGISTER(RespawnFadePanel) { t.Field("fadeImg", &RespawnFadePanel::fadeImg); }

void RespawnFadePanel::Show() {
    SetOn(gameObject(), true);
    // A flash still holding would hide this one early.
    StopAllRoutines();
    StartRoutine(ShowRoutine());
}

engine::Routine RespawnFadePanel::ShowRoutine() {
    if (!fadeImg) co_return;
    if (_tweener.IsActive()) _tweener.Complete();
    // The hold counts from the start of this fade: of its 0.9 s, 0.6 s go to fading in and 0.3 s
    // to standing at full flash alpha.
    _tweener = engine::UiTweens::Fade(fadeImg.get(), FlashAlpha, FadeInSeconds);
    co_await engine::Seconds(HoldSeconds);
    if (_tweener.IsActive()) _tweener.Complete();
    _tweener = engine::UiTweens::Fade(fadeImg.get(), 0, FadeOutSeconds);
    SetOn(gameObject(), false);
}

}  // namespace game
