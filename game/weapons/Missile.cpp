/*
 * Turns the contact of an explosive projectile into a hit effect and, for the missile, into
 * damage. A trigger or collision callback drops contacts that PassesThrough accepts, then
 * ShowBulletBoom plays the effect and recycles the object. Damage is dealt on the peer that owns
 * the shooter's view, so one hit is not counted again on the others.
 */
#include "game/weapons/Missile.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/BaseGrenade.h"
#include "game/weapons/IDamageReciver.h"
#include "game/weapons/WeaponsPoolManager.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(Missile) { t.Field("damageRadius", &Missile::damageRadius).Range(0, 1000); }
ENGINE_REGISTER(GrenadeBullet) { t.Field("explodeOnContact", &GrenadeBullet::explodeOnContact); }

bool Missile::PassesThrough(engine::Collider* other) const {
    if (!other || other->isTrigger) return true;
    // A collider of the shooter's character or vehicle; a body part has no view of its own, so
    // the nearest view above it stands for its owner.
    const netservice::NetworkView* v = other->GetComponentInParent<netservice::NetworkView>();
    // Id 0 means no shooter; without that test such a projectile would fly through whatever has a
    // view with id 0.
    return v && parentViewID != 0 && v->ViewId() == parentViewID;
}

void Missile::OnTriggerEnter(engine::Collider* other) {
    // ShowBulletBoom recycles the object, which leaves it inactive, so a second contact in the
    // same step neither hurts nor bursts again.
    if (!gameObject()->activeInHierarchy() || PassesThrough(other)) return;
    netservice::NetworkView* shooter = FindViewById(parentViewID);
    if (shooter && shooter->isMine())
        if (IDamageReciver* r = FindDamageReciver(other->gameObject())) r->Damage(damage, parentViewID);
    ShowBulletBoom();
}

void Missile::ShowBulletBoom() {
    if (WeaponsPoolManager* pool = WeaponsPoolManager::instance)
        pool->ShowBulletHitFX(transform()->position(), engine::Vector3::up(), type);
    OnRecycle();
}

void GrenadeBullet::OnSpawn() {
    BaseBulletScript::OnSpawn();
    // The tilt comes first because the launch velocity below is read from forward().
    transform()->Rotate(transform()->right(), -6.15f, engine::Space::World);
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
        // A reused body may still spin from its last flight; the torque impulse must start from
        // zero.
        body->SetAngularVelocity(engine::Vector3::zero());
        body->SetVelocity(transform()->forward() * speed);
        body->AddRelativeTorque({9.5f, 0, 0}, engine::ForceMode::Impulse);
    }
}

// Physics flies it; only its life is counted here.
void GrenadeBullet::Update() { StepLife(engine::Time::deltaTime()); }

void GrenadeBullet::OnCollisionEnter(const engine::Collision& collision) {
    if (!gameObject()->activeInHierarchy() || PassesThrough(collision.collider)) return;
    ShowBulletBoom();
}

}  // namespace game
