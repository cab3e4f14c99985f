/*
 * Each time the object is enabled, a delayed call to Hide is started afresh.
 */
#include "game/ui/match/AutoHideAfter.h"

#include "engine/core/GameObject.h"

namespace game {

namespace {
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

ENGINE_REGISTER(AutoHideAfter) { t.Method("Hide", &AutoHideAfter::Hide); }

void AutoHideAfter::OnEnable() {
    // Drops a call still pending from an earlier showing, which would hide the object too soon.
    CancelInvoke("Hide");
    Invoke("Hide", HideSeconds);
}

void AutoHideAfter::Hide() { SetOn(gameObject(), false); }

}  // namespace game
