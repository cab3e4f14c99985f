/*
 * Each spawn launches the shell as a physics body, which then flies by itself until its life runs
 * out or it hits something it does not pass through.
 */
#include "game/weapons/GrenadeBullet.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/BaseGrenade.h"
#include "game/weapons/Missile.h"

namespace game {

ENGINE_REGISTER(GrenadeBullet) { t.Field("explodeOnContact", &GrenadeBullet::explodeOnContact); }

void GrenadeBullet::OnSpawn() {
    BaseBulletScript::OnSpawn();
    // Tilted before the velocity is set, because the launch follows the new forward direction.
    transform()->Rotate(transform()->right(), -6.15f, engine::Space::World);
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
        // A reused body may still spin from its last flight, which would add to the impulse below.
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
