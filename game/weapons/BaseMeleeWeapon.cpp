/*
 * A swing has two separate halves. StartShooting switches the trigger child on, and its contacts
 * come to OnAttackContact, which deals the damage; the shot events of the base class reach
 * PushBullet, which here only makes the sound. StopShooting switches the trigger off again and so
 * ends the contacts.
 */
#include "game/weapons/BaseMeleeWeapon.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/weapons/IDamageReciver.h"
#include "game/weapons/MeleeAttackCollider.h"
#include "netservice/client/NetworkView.h"

namespace game {

ENGINE_REGISTER(BaseMeleeWeapon) {
    t.Field("damagePerHit", &BaseMeleeWeapon::damagePerHit).Range(0, 10000);
    t.Field("meleeAttackCollider", &BaseMeleeWeapon::meleeAttackCollider);
}
void BaseMeleeWeapon::Awake() {
    BaseWeaponScript::Awake();
    if (!meleeAttackCollider)
        if (auto* c = GetComponentInChildren<MeleeAttackCollider>(true)) meleeAttackCollider = c->gameObject();
    // Off until the first attack, or touching the carried weapon would already hurt.
    if (meleeAttackCollider) meleeAttackCollider->SetActive(false);
}

void BaseMeleeWeapon::StartShooting() {
    BaseWeaponScript::StartShooting();
    if (meleeAttackCollider) meleeAttackCollider->SetActive(true);
}

void BaseMeleeWeapon::StopShooting() {
    BaseWeaponScript::StopShooting();
    if (meleeAttackCollider) meleeAttackCollider->SetActive(false);
}

void BaseMeleeWeapon::PushBullet() {
    if (IsOurs()) ApplyDamege();
}

void BaseMeleeWeapon::ApplyDamege() {
    if (shootSound && !shootClip.empty()) shootSound->PlayOneShot(shootClip);
    else if (shootSound) shootSound->Play();
}

void BaseMeleeWeapon::OnAttackContact(engine::Collider* other) {
    if (!other || !IsOurs()) return;  // copies on other peers swing for show
    IDamageReciver* r = FindDamageReciver(other->gameObject());
    if (!r) return;
    // A body part has no view of its own: the view above it is the one it belongs to.
    const netservice::NetworkView* v = other->GetComponentInParent<netservice::NetworkView>();
    if (v && v == parentView.get()) return;  // never the carrier
    // The carrier's view id goes along as the attacker, 0 when there is no carrier.
    r->Damage(damagePerHit, parentViewID());
}

}  // namespace game
