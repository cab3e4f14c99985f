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
    t.Method("Explode", &BaseGrenade::Explode);
}
ENGINE_REGISTER(ArmGrenade) {}
ENGINE_REGISTER(GroundMine) {}
ENGINE_REGISTER(BigBarrelBomb) {}
ENGINE_REGISTER(MolotovBullet) {}
ENGINE_REGISTER(BotteBullet) {}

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
    if (exploded_) return;
    exploded_ = true;
    OnRecycle();
}

void BaseGrenade::DamageInRadius() {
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
        if (!c || c->isDestroyed()) continue;
        IDamageReciver* r = FindDamageReciver(c->gameObject());
        if (!r) continue;
        IDestroyable* whole = c->GetComponentInParent<IDestroyable>();
        if (!hurt.insert(whole ? static_cast<const void*>(whole) : static_cast<const void*>(r)).second) continue;
        r->Damage(damage, from);
    }
}

void BaseGrenade::Launch(float speed, Vector3 torque) {
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body) return;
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

// --- ArmGrenade

void ArmGrenade::Start() {
    fused_ = true;
    Invoke("Explode", lifeTime);
}

void ArmGrenade::OnSpawn() {
    BaseGrenade::OnSpawn();
    if (fused_) Invoke("Explode", lifeTime);
}

void ArmGrenade::Explode() {
    if (exploded_) return;
    exploded_ = true;
    CancelInvoke("Explode");
    ShowEffect(grenadeType);
    DamageInRadius();
    OnRecycle();
}

// --- GroundMine

void GroundMine::Start() {
    // The placer is the attacker: on the placing peer the mine takes the local player's view.
    netservice::NetworkView* own = GetComponent<netservice::NetworkView>();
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
    exploded_ = true;
    ShowEffect(BulletType::Grenade);
    netservice::NetworkView* own = GetComponent<netservice::NetworkView>();
    if (own && !own->isMine()) return;  // the owner's peer hurts and removes it everywhere
    DamageInRadius();
    netservice::Network* net = netservice::Network::Current();
    if (own && net && net->inRoom()) net->Destroy(gameObject());
    else OnRecycle();
}

// --- BigBarrelBomb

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
    if (inRoom && !net->isMasterClient()) return 0;
    std::vector<engine::GameObject*> doomed;
    for (engine::Collider* c : engine::Physics::OverlapSphere(transform()->position(), damageRadius,
                                                              engine::Physics::AllLayers,
                                                              engine::QueryTriggerInteraction::Collide)) {
        IBombSweepable* item = c ? c->GetComponentInParent<IBombSweepable>() : nullptr;
        if (!item || !item->CanBeSwept()) continue;
        engine::GameObject* o = dynamic_cast<engine::Component*>(item)->gameObject();
        if (std::find(doomed.begin(), doomed.end(), o) == doomed.end()) doomed.push_back(o);
    }
    for (engine::GameObject* o : doomed) {
        if (inRoom) net->Destroy(o);
        else engine::Destroy(o);
    }
    return static_cast<int>(doomed.size());
}

// --- MolotovBullet

void MolotovBullet::Throw(float) {
    IgnoreThrower();
    Launch(25, {199, 114, 298});
}

void MolotovBullet::OnCollisionEnter(const engine::Collision&) { Explode(); }

void MolotovBullet::Explode() {
    if (exploded_) return;
    exploded_ = true;
    const Vector3 at = transform()->position();
    ShowEffect(BulletType::MolotovBottle);
    // The fire stays where the bottle broke for a while.
    if (WeaponsPoolManager* pool = WeaponsPoolManager::instance; pool && !pool->molotovExplosionTemplate.empty())
        if (engine::GameObject* fire = engine::ObjectPool::Spawn(pool->molotovExplosionTemplate.name, at,
                                                                 engine::Quaternion::identity())) {
            if (PooledObject* p = fire->GetComponent<PooledObject>()) p->OnSpawn();
            pool->RecycleAfterTime(fire, FireTime);
        }
    DamageInRadius();
    OnRecycle();
}

// --- BotteBullet

void BotteBullet::Start() { Invoke("Explode", Life); }

void BotteBullet::Throw(float) {
    IgnoreThrower();
    Launch(10, {189, 43, 218});
}

void BotteBullet::OnCollisionEnter(const engine::Collision& collision) {
    if (exploded_ || !collision.collider || !DealsDamageHere()) return;
    if (IDamageReciver* r = FindDamageReciver(collision.collider->gameObject())) r->Damage(damage, attackerId());
}

}  // namespace game
