/*
 * A bottle that hurts the receivers it strikes, where DealsDamageHere allows it, and explodes 4.15
 * seconds after its start.
 */
#include "game/weapons/BotteBullet.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/weapons/BaseGrenade.h"
#include "game/weapons/IDamageReciver.h"

namespace game {

using engine::Vector3;

ENGINE_REGISTER(BotteBullet) {}

void BotteBullet::Start() { Invoke("Explode", Life); }

void BotteBullet::Throw(float) {
    IgnoreThrower();
    Launch(10, {189, 43, 218});
}

void BotteBullet::OnCollisionEnter(const engine::Collision& collision) {
    if (exploded_ || !collision.collider || !DealsDamageHere()) return;
    // The strike does not end the bottle: a new contact before it explodes deals the damage again.
    if (IDamageReciver* r = FindDamageReciver(collision.collider->gameObject())) r->Damage(damage, attackerId());
}

}  // namespace game
