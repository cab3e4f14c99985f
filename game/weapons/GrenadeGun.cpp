/*
 * The owner's shot event spends a round and relays the muzzle's position and angles; the grenade
 * itself is made in ThrowFromRPC.
 */
#include "game/weapons/GrenadeGun.h"

#include "game/weapons/BaseGrenade.h"

namespace game {

using engine::Vector3;

ENGINE_REGISTER(GrenadeGun) { t.Field("holdStrength", &GrenadeGun::holdStrength).Range(0, 100); }

void GrenadeGun::PushBullet() {
    if (!IsOurs()) return;
    if (ammo_ <= 0) {
        DryFire();
        return;
    }
    if (engine::Transform* pivot = FirstPivot()) RelayThrow(pivot->position(), pivot->eulerAngles(), Strength);
    --ammo_;
    RefreshAmmoDisplay();
}

void GrenadeGun::ThrowFromRPC(Vector3 pos, Vector3 rot, float strength) {
    BaseGrenade* g = TakeGrenade(pos, rot);
    if (!g) return;
    // Set before the throw, so the grenade already bursts on contact when it leaves.
    g->explodeOnContact = true;
    g->Throw(strength);
}

}  // namespace game
