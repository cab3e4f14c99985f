#include "game/match/DamageZome.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/weapons/IDamageReciver.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(DamageZome) {}

// The receiver and its view on the collider's own object: the character's body, a vehicle's hull.
void DamageZome::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* o = other->gameObject();
    auto* receiver = o->GetComponent<IDamageReciver>();
    const auto* view = o->GetComponent<netservice::NetworkView>();
    if (receiver && view && view->isMine()) receiver->Damage(ZoneDamage, 0);
}

}  // namespace game
