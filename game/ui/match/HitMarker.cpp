/*
 * Shows the marks when a hit by our player is reported, and hides them by a timer.
 */
#include "game/ui/match/HitMarker.h"

#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"
#include "game/weapons/WeaponsMatch.h"

namespace game {

ENGINE_REGISTER(HitMarker) {
    t.Field("marks", &HitMarker::marks);
    // Invoke and CancelInvoke refer to Hide by this name.
    t.Method("Hide", &HitMarker::Hide);
}

void HitMarker::Awake() {
    instance = this;
    WeaponsMatch::DamageDealt->Subscribe(this, [this](int fromWhom) { OnDamageDealt(fromWhom); });
}

void HitMarker::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void HitMarker::OnDamageDealt(int fromWhom) {
    GameController* gc = GameController::instance;
    CharacterMotor* me = gc ? gc->OurCharacter() : nullptr;
    // The bots this peer runs deal damage here too; only our player's hits are confirmed.
    if (!me || fromWhom != character::ViewIdOf(me) || !marks) return;
    ++hitsConfirmed;
    marks->SetActive(true);
    // A new hit restarts the wait, so the earlier timer can't cut it short: hits at 0 and 0.2 s
    // hide the marks at 0.45 s.
    CancelInvoke("Hide");
    Invoke("Hide", ShownSeconds);
}

void HitMarker::Hide() {
    if (marks) marks->SetActive(false);
}

bool HitMarker::IsShown() const { return marks && marks->activeInHierarchy(); }

}  // namespace game
