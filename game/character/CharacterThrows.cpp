/*
 * Carries out the throw and swing steps on the motor passed in and keeps no state of its own.
 * ReleaseGrenade builds and launches a grenade on whichever peer it runs, EndGrenadeThrow brings
 * the gun back, and ApplyMeleeAttack reaches the weapon only on the owner's peer.
 */
#include "game/character/CharacterThrows.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "game/character/CharacterMotor.h"
#include "game/weapons/BaseGrenade.h"
#include "game/weapons/BaseMeleeWeapon.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/weapons/WeaponsPoolManager.h"
#include "netservice/client/NetworkView.h"

namespace game::CharacterThrows {

BaseGrenade* ReleaseGrenade(CharacterMotor& motor) {
    WeaponsPoolManager* pool = WeaponsPoolManager::instance;
    if (!pool) return nullptr;
    const engine::TemplateRef* t = nullptr;
    if (motor.curGrenadeType == BulletType::Grenade) t = &pool->grenadeTemplate;
    else if (motor.curGrenadeType == BulletType::SmokeGrenade) t = &pool->smokeGrenadeTemplate;
    // Any type but the two above, or an empty template, ends the throw with nullptr, so callers
    // have to allow for that.
    if (!t || t->empty()) return nullptr;
    engine::Transform* pivot = motor.grenagePivot ? motor.grenagePivot.get() : motor.transform();
    // A fresh object each throw (not pooled), so each gets a fresh fuse.
    engine::GameObject* o = engine::Templates::Instantiate(t->name, pivot->position(), pivot->rotation());
    BaseGrenade* g = o ? o->GetComponent<BaseGrenade>() : nullptr;
    if (!g) {
        if (o) engine::Destroy(o);
        engine::Log::Error("grenade template ", t->name, " has no charge on it");
        return nullptr;
    }
    // The thrower's view is attached before the launch, so the grenade already has it when Throw
    // runs.
    g->parentView = motor.photonView();
    g->Throw(GrenadeStrength);
    return g;
}

void EndGrenadeThrow(CharacterMotor& motor) {
    if (PlayerWeaponManager* m = motor.playerWeaponManager()) m->HideCurrentGun(false);
}

void ApplyMeleeAttack(CharacterMotor& motor) {
    PlayerWeaponManager* m = motor.playerWeaponManager();
    if (!m || !motor.IsMine()) return;
    BaseWeaponScript* w = m->currentWeapon();
    if (!w || !w->gameObject()->activeInHierarchy()) return;
    // An attack event that comes while another kind of weapon is in hand does nothing.
    if (auto* melee = dynamic_cast<BaseMeleeWeapon*>(w)) melee->ApplyDamege();
}

}  // namespace game::CharacterThrows
