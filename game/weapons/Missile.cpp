#include "game/weapons/Missile.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/BaseGrenade.h"
#include "game/weapons/IDamageReciver.h"
#include "game/weapons/WeaponsPoolManager.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(Missile) { t.Field("damageRadius", &Missile::damageRadius).Range(0, 1000); }
bool Missile::PassesThrough(engine::Collider* other) const {
    if (!other || other->isTrigger) return true;
    // A collider of the shooter's character or vehicle; a body part has no view of its own, so
    // the nearest view above it stands for its owner.
    const netservice::NetworkView* v = other->GetComponentInParent<netservice::NetworkView>();
    return v && parentViewID != 0 && v->ViewId() == parentViewID;
}

// A missile flies further in a frame than its trigger reaches when the frame brings no physics
// step (50 steps a second under 60 frames), and at a phone's 30 frames it always does: what the
// flight's line passes through on the way counts as met.
void Missile::Update() {
    if (gameObject()->activeInHierarchy()) {
        const float step = engine::Time::deltaTime() * speed;
        for (const engine::RaycastHit& h : engine::Physics::RaycastAll(transform()->position(), transform()->forward(), step))
            if (!PassesThrough(h.collider)) {
                transform()->SetPosition(h.point);
                OnTriggerEnter(h.collider);
                return;
            }
    }
    BaseBulletScript::Update();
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

}  // namespace game
