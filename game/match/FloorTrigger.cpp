/*
 * Sorts whatever enters the trigger into character, vehicle or other item, the first match
 * winning, and acts on the first two only where this peer owns them.
 */
#include "game/match/FloorTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/character/CharacterReads.h"
#include "game/vehicles/Vehicle.h"
#include "game/weapons/IDamageReciver.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(FloorTrigger) {}

void FloorTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    if (other->CompareTag("Player")) {
        CharacterMotor* c = character::InParentOf(other->gameObject());
        if (character::IsMine(c)) character::RespawnAfterFall(c);
        // Returns for other peers' characters too, so a collider tagged as a player never reaches
        // the vehicle and item checks.
        return;
    }
    if (Vehicle* v = other->GetComponentInParent<Vehicle>()) {
        const auto* view = v->GetComponent<netservice::NetworkView>();
        // A vehicle without a network view counts as not ours.
        if (!view || !view->isMine()) return;
        if (auto* r = v->GetComponentInChildren<IDamageReciver>()) r->Damage(FallDamage, 0);
        return;
    }
    // A placed sandbox item (the sandbox sits above the match: it answers through IFallOut).
    if (IFallOut* item = other->GetComponentInParent<IFallOut>()) item->OnFellOut();
}

}  // namespace game
