/*
 * Burns along a short ray from each muzzle and swaps between an attack flame and an idle one.
 * PushBullet shows the flame first and then leaves rays and damage to the owner, while
 * StopShooting brings the idle flame back.
 */
#include "game/weapons/FlameThrowerGun.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapons/IDamageReciver.h"

namespace game {

ENGINE_REGISTER(FlameThrowerGun) {
    t.Field("fireFlameAttack", &FlameThrowerGun::fireFlameAttack);
    t.Field("fireFlameIdle", &FlameThrowerGun::fireFlameIdle);
    t.Field("attackDist", &FlameThrowerGun::attackDist).Range(0, 100);
}

void FlameThrowerGun::PushBullet() {
    isShooting = true;
    // The isPlaying test keeps a run of shot events from restarting the flame.
    if (fireFlameAttack && !fireFlameAttack->isPlaying()) fireFlameAttack->Play();
    if (fireFlameIdle) fireFlameIdle->Stop();
    if (!IsOurs()) return;
    for (auto& p : bulletPivots) {
        engine::Transform* pivot = p.get();
        if (!pivot) continue;
        engine::RaycastHit hit;
        // Only the first collider on the line burns.
        if (!engine::Physics::Raycast(pivot->position(), pivot->forward(), hit, attackDist)) continue;
        // Each pivot deals its own damage, so two muzzles facing one receiver hit it twice per
        // event.
        if (IDamageReciver* r = FindDamageReciver(hit.collider ? hit.collider->gameObject() : nullptr))
            r->Damage(damage(), parentViewID());
    }
}

void FlameThrowerGun::StopShooting() {
    BaseWeaponScript::StopShooting();
    if (fireFlameAttack) fireFlameAttack->Stop();
    if (fireFlameIdle) fireFlameIdle->Play();
}

}  // namespace game
