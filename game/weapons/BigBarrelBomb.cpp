/*
 * A bomb on a fuse: starting it schedules the explosion 3.23 seconds ahead, and a throw only sends
 * it off, ignoring the strength it is given. The explosion shows its effect, deals the radius
 * damage, then sweeps sandbox items within the same radius, and recycles the bomb last because the
 * sweep still needs its position.
 */
#include "game/weapons/BigBarrelBomb.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "netservice/client/Network.h"

namespace game {

using engine::Vector3;

ENGINE_REGISTER(BigBarrelBomb) {}

void BigBarrelBomb::Start() { Invoke("Explode", Fuse); }

void BigBarrelBomb::Throw(float) {
    IgnoreThrower();
    Launch(15, Vector3::zero());
}

void BigBarrelBomb::Explode() {
    if (exploded_) return;
    exploded_ = true;
    CancelInvoke("Explode");
    transform()->SetRotation(engine::Quaternion::identity());
    ShowEffect(BulletType::BigBarrelBomb);
    DamageInRadius();
    SweepSandboxItems();
    OnRecycle();
}

int BigBarrelBomb::SweepSandboxItems() {
    netservice::Network* net = netservice::Network::Current();
    const bool inRoom = net && net->inRoom();
    // In a room only the master client sweeps, so peers do not each destroy the same item; with no
    // room this peer does it.
    if (inRoom && !net->isMasterClient()) return 0;
    std::vector<engine::GameObject*> doomed;
    for (engine::Collider* c : engine::Physics::OverlapSphere(transform()->position(), damageRadius,
                                                              engine::Physics::AllLayers,
                                                              engine::QueryTriggerInteraction::Collide)) {
        IBombSweepable* item = c ? c->GetComponentInParent<IBombSweepable>() : nullptr;
        if (!item || !item->CanBeSwept()) continue;
        engine::GameObject* o = dynamic_cast<engine::Component*>(item)->gameObject();
        // An item with several colliders turns up once for each of them, but is listed, destroyed
        // and counted once.
        if (std::find(doomed.begin(), doomed.end(), o) == doomed.end()) doomed.push_back(o);
    }
    for (engine::GameObject* o : doomed) {
        if (inRoom) net->Destroy(o);
        else engine::Destroy(o);
    }
    return static_cast<int>(doomed.size());
}

}  // namespace game
