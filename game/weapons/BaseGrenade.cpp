/*
 * Takes a charge from its throw to its blast and back to the pool. Throw launches it past its
 * thrower, a collision or a subclass's timer leads to Explode, and DamageInRadius hurts what is
 * near on the one peer that deals damage. The exploded_ flag lets a charge go off once per life
 * and stays set until OnSpawn clears it for the next throw.
 */
#include "game/weapons/BaseGrenade.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/pool/ObjectPool.h"
#include "game/weapons/IDamageReciver.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/weapons/WeaponsPoolManager.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

namespace game {

using engine::Vector3;

ENGINE_REGISTER(BaseGrenade) {
    t.Field("explodeOnContact", &BaseGrenade::explodeOnContact);
    t.Field("damageRadius", &BaseGrenade::damageRadius).Range(0, 1000);
    t.Field("damage", &BaseGrenade::damage).Range(-1, 10000);
    t.Field("parentView", &BaseGrenade::parentView);
    t.Field("lifeTime", &BaseGrenade::lifeTime).Range(0, 600);
    t.Field("grenadeType", &BaseGrenade::grenadeType);
    // The timers ask for the method by this same string, so a rename has to change the
    // registration and the Invoke and CancelInvoke calls together.
    t.Method("Explode", &BaseGrenade::Explode);
}
netservice::NetworkView* FindViewById(int viewId) {
    if (viewId == 0) return nullptr;
    if (netservice::Network* net = netservice::Network::Current()) return net->FindView(viewId);
    for (netservice::NetworkView* v : engine::FindObjectsOfType<netservice::NetworkView>(true))
        if (v->ViewId() == viewId) return v;
    return nullptr;
}

int BaseGrenade::attackerId() const { return parentView ? parentView->ViewId() : 0; }

bool BaseGrenade::DealsDamageHere() const {
    if (parentView) return parentView->isMine();
    // Every peer runs the charge: without a thrower one of them must still be the one, or each
    // receiver would be hurt once per peer.
    if (netservice::NetworkView* own = GetComponentInParent<netservice::NetworkView>()) return own->isMine();
    netservice::Network* net = netservice::Network::Current();
    // Outside a room there are no other peers to double the damage, so this one deals it.
    return !net || !net->inRoom() || net->isMasterClient();
}

void BaseGrenade::Awake() { templateExplodeOnContact_ = explodeOnContact; }

void BaseGrenade::OnSpawn() {
    exploded_ = false;
    explodeOnContact = templateExplodeOnContact_;
    CancelInvoke("Explode");
}

void BaseGrenade::OnRecycle() {
    CancelInvoke("Explode");
    PooledObject::OnRecycle();
}

void BaseGrenade::Start() {}

void BaseGrenade::Explode() {
    // Contact and the fuse can both arrive here; the second call finds the flag set and does
    // nothing.
    if (exploded_) return;
    exploded_ = true;
    OnRecycle();
}

void BaseGrenade::DamageInRadius() {
    // A negative damage, as on smoke, ends here before the physics query.
    if (damage < 0 || !DealsDamageHere()) return;
    const int from = attackerId();
    // One blow per thing that can be destroyed, however many of its body parts are in reach.
    std::unordered_set<const void*> hurt;
    std::vector<engine::Collider*> inReach = engine::Physics::OverlapSphere(
        transform()->position(), damageRadius, engine::Physics::AllLayers, engine::QueryTriggerInteraction::Collide);
    // The whole before its body parts, so that a blast is not a head shot.
    std::stable_partition(inReach.begin(), inReach.end(),
                          [](const engine::Collider* c) { return c && !c->CompareTag("BodyPart"); });
    for (engine::Collider* c : inReach) {
        // A blow dealt earlier in this loop may have destroyed an object that is still in the
        // list.
        if (!c || c->isDestroyed()) continue;
        IDamageReciver* r = FindDamageReciver(c->gameObject());
        if (!r) continue;
        IDestroyable* whole = c->GetComponentInParent<IDestroyable>();
        // The key is the destroyable above the collider, or the receiver itself when there is
        // none. A character with one capsule and five body parts in reach gives six colliders but
        // one key, so the first is hurt and five are skipped.
        if (!hurt.insert(whole ? static_cast<const void*>(whole) : static_cast<const void*>(r)).second) continue;
        r->Damage(damage, from);
    }
}

void BaseGrenade::Launch(float speed, Vector3 torque) {
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body) return;
    // The velocity is set, not added, so a pooled grenade keeps no linear speed from its last
    // flight.
    body->SetVelocity(transform()->forward() * speed);
    if (torque.sqrMagnitude() > 0) body->AddTorque(torque, engine::ForceMode::Impulse);
}

void BaseGrenade::IgnoreThrower() {
    if (!parentView) return;
    auto mine = GetComponentsInChildren<engine::Collider>();
    for (engine::Collider* theirs : parentView->gameObject()->GetComponentsInChildren<engine::Collider>())
        for (engine::Collider* c : mine) engine::Physics::IgnoreCollision(c, theirs);
}

void BaseGrenade::Throw(float strength) {
    IgnoreThrower();
    Launch(strength, {0, 0, 11});
}

bool BaseGrenade::ExplodesAt(const engine::Collision& collision) const {
    if (exploded_) return false;
    if (explodeOnContact) return true;
    const engine::Collider* other = collision.collider;
    // The tag may be on the collider or on the object that the collision reports, so both are
    // checked.
    return other && (other->CompareTag("Player") || (collision.gameObject && collision.gameObject->CompareTag("Player")));
}

void BaseGrenade::OnCollisionEnter(const engine::Collision& collision) {
    if (!ExplodesAt(collision)) return;
    CancelInvoke("Explode");
    Explode();
}

void BaseGrenade::ShowEffect(BulletType kind) {
    if (WeaponsPoolManager* pool = WeaponsPoolManager::instance) pool->ShowBulletHitFX(transform()->position(), Vector3::up(), kind);
}

}  // namespace game
