/*
 * A mine that goes off once, when something with a damage receiver enters its trigger. Every copy
 * that is triggered shows the blast, but a networked copy owned by another peer stops there, so
 * the damage is dealt once.
 */
#include "game/weapons/GroundMine.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/pool/ObjectPool.h"
#include "game/weapons/BaseGrenade.h"
#include "game/weapons/IDamageReciver.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

namespace game {

using engine::Vector3;

ENGINE_REGISTER(GroundMine) {}

void GroundMine::Start() {
    // The placer is the attacker: on the placing peer the mine takes the local player's view.
    netservice::NetworkView* own = GetComponent<netservice::NetworkView>();
    // A view that is already set is kept, and another peer's mine is given none here.
    if (own && own->isMine() && !parentView)
        for (PlayerWeaponManager* m : engine::FindObjectsOfType<PlayerWeaponManager>())
            if (auto* v = m->GetComponent<netservice::NetworkView>(); v && v->isMine()) {
                parentView = v;
                break;
            }
}

void GroundMine::OnTriggerEnter(engine::Collider* other) {
    if (exploded_ || !other || !FindDamageReciver(other->gameObject())) return;
    Explode();
}

void GroundMine::Explode() {
    if (exploded_) return;
    // Set before the damage is dealt, so a further trigger entry cannot set the mine off again.
    exploded_ = true;
    ShowEffect(BulletType::Grenade);
    netservice::NetworkView* own = GetComponent<netservice::NetworkView>();
    if (own && !own->isMine()) return;  // the owner's peer hurts and removes it everywhere
    DamageInRadius();
    netservice::Network* net = netservice::Network::Current();
    // Without a view or a room there is no other copy to remove, so the mine is just recycled.
    if (own && net && net->inRoom()) net->Destroy(gameObject());
    else OnRecycle();
}

}  // namespace game
