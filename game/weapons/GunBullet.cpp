/*
 * Decides a bullet's hit with one ray and holds back the effects until the visible bullet arrives.
 * SetDamage casts the ray and stores the result, so the bullet must be placed and aimed before it.
 * Update then runs StepImpact, which waits, damages, shows the impact and recycles one frame
 * later.
 */
#include "game/weapons/GunBullet.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/TrailRenderer.h"
#include "game/weapons/IDamageReciver.h"
#include "game/weapons/WeaponsPoolManager.h"

namespace game {

ENGINE_REGISTER(GunBullet) { t.Field("trail", &GunBullet::trail); }

void GunBullet::OnSpawn() {
    lifeCounter = 0;
    impactPending_ = recycleNextFrame_ = false;
    if (trail) trail->Clear();
}

// The life counter runs at twice the frame time: a gun bullet lives lifeTime / 2.
void GunBullet::Update() {
    StepImpact();
    // StepImpact may have just recycled the bullet; an inactive one must not be moved or aged.
    if (!gameObject()->activeSelf()) return;
    UpdatePosition();
    if (StepLife(engine::Time::deltaTime())) return;
    StepLife(engine::Time::deltaTime());
}

void GunBullet::SetDamage(float val) {
    damage = val;
    RaycastForTarget();
}

void GunBullet::RaycastForTarget() {
    targetDamageReciver = nullptr;
    targetComponent_ = nullptr;
    showHole = true;
    showBloodFX = false;
    engine::RaycastHit hit;
    const engine::Vector3 from = transform()->position();
    if (!engine::Physics::Raycast(from, transform()->forward(), hit, RayLength, engine::LayerMask(std::uint32_t(targetLayers)),
                                  engine::QueryTriggerInteraction::Collide))
        return;
    if (IDamageReciver* r = FindDamageReciver(hit.collider ? hit.collider->gameObject() : nullptr)) {
        showHole = false;
        const bool bodyPart = hit.collider->CompareTag("BodyPart");
        showBloodFX = bodyPart;
        // For a body part only the original copy keeps the receiver; other copies still show the
        // blood.
        if (!bodyPart || isOriginal) {
            targetDamageReciver = r;
            targetComponent_ = dynamic_cast<engine::Component*>(r);
        }
    }
    // A hit 50 units away at speed 100 lands 0.5 seconds later; a speed of zero or less lands at
    // once.
    impactAt_ = engine::Time::time() + (speed > 0 ? hit.distance / speed : 0.0f);
    pendingHit_ = hit;
    pendingCollider_ = hit.collider;
    pendingHole_ = showHole;
    pendingBlood_ = showBloodFX;
    impactPending_ = true;
    recycleNextFrame_ = false;
}

void GunBullet::StepImpact() {
    if (recycleNextFrame_) {
        recycleNextFrame_ = false;
        OnRecycle();
        return;
    }
    if (!impactPending_ || engine::Time::time() < impactAt_) return;
    impactPending_ = false;
    // The stored hit holds its own collider pointer, so it is cleared when the reference shows the
    // collider has gone during the flight.
    if (!pendingCollider_) pendingHit_.collider = nullptr;
    // The receiver may have gone while the bullet flew.
    if (isOriginal && targetDamageReciver && targetComponent_) targetDamageReciver->Damage(damage, parentViewID);
    ShowBulletBoom(pendingHit_, pendingHole_, pendingBlood_);
    recycleNextFrame_ = true;
}

void GunBullet::ShowBulletBoom(const engine::RaycastHit& hitInfo, bool hole, bool blood) {
    WeaponsPoolManager* pool = WeaponsPoolManager::instance;
    if (!pool) return;
    if (blood) pool->ShowBloodParticles(hitInfo.point, hitInfo.normal);
    else pool->ShowBulletHitFX(hitInfo.point, hitInfo.normal, type);
    if (hole) pool->ShowBulletHole(hitInfo);
}

// Dropping the target and both flags keeps a reused bullet from finishing its previous impact.
void GunBullet::OnRecycle() {
    targetDamageReciver = nullptr;
    targetComponent_ = nullptr;
    pendingCollider_ = nullptr;
    impactPending_ = recycleNextFrame_ = false;
    BaseBulletScript::OnRecycle();
}

}  // namespace game
