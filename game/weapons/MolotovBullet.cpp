/*
 * Throws a bottle that bursts once, at its first contact, shows the effect, leaves a pooled fire
 * behind, deals its damage and goes back to the pool.
 */
#include "game/weapons/MolotovBullet.h"

#include "engine/physics/Collision.h"
#include "engine/platform/pool/ObjectPool.h"
#include "game/weapons/WeaponsPoolManager.h"

namespace game {

using engine::Vector3;

ENGINE_REGISTER(MolotovBullet) {}

void MolotovBullet::Throw(float) {
    // Comes before the launch because any contact bursts the bottle. The strength is not used:
    // every throw launches with the same values.
    IgnoreThrower();
    Launch(25, {199, 114, 298});
}

void MolotovBullet::OnCollisionEnter(const engine::Collision&) { Explode(); }

void MolotovBullet::Explode() {
    // One bottle can touch several colliders, and each contact calls this.
    if (exploded_) return;
    exploded_ = true;
    const Vector3 at = transform()->position();
    ShowEffect(BulletType::MolotovBottle);
    // The fire stays where the bottle broke for a while.
    if (WeaponsPoolManager* pool = WeaponsPoolManager::instance; pool && !pool->molotovExplosionTemplate.empty())
        if (engine::GameObject* fire = engine::ObjectPool::Spawn(pool->molotovExplosionTemplate.name, at,
                                                                 engine::Quaternion::identity())) {
            if (PooledObject* p = fire->GetComponent<PooledObject>()) p->OnSpawn();
            // The pool keeps the timer, since the bottle is recycled just below and its own
            // routines end with it.
            pool->RecycleAfterTime(fire, FireTime);
        }
    DamageInRadius();
    OnRecycle();
}

}  // namespace game
