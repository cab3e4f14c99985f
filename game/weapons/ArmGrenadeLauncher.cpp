/*
 * Spends one grenade per press on the owner's peer and relays the throw; the grenade itself is
 * made in ThrowFromRPC, not in PushBullet. The placeholder follows ammo_, so the paths here that
 * can change the count end in ShowLoaded.
 */
#include "game/weapons/ArmGrenadeLauncher.h"

#include "game/weapons/BaseGrenade.h"
#include "game/weapons/PlayerWeaponManager.h"

namespace game {

using engine::Vector3;

ENGINE_REGISTER(ArmGrenadeLauncher) {
    t.Field("grenadeBulletPlaceholder", &ArmGrenadeLauncher::grenadeBulletPlaceholder);
    t.Field("holdStrength", &ArmGrenadeLauncher::holdStrength).Range(0, 100);
}

void ArmGrenadeLauncher::ShowLoaded() {
    if (grenadeBulletPlaceholder) grenadeBulletPlaceholder->SetActive(ammo_ > 0);
}

void ArmGrenadeLauncher::OnEnable() {
    SyncShootGun::OnEnable();
    ShowLoaded();
}

void ArmGrenadeLauncher::PushBullet() {
    if (!IsOurs()) return;
    if (ammo_ <= 0) {
        DryFire();
    } else {
        // With the default holdStrength of 1 the relayed strength is 1 * 8 + 5 = 13, which
        // BaseGrenade::Throw uses as the speed along forward.
        if (engine::Transform* pivot = FirstPivot()) RelayThrow(pivot->position(), pivot->eulerAngles(), ThrowStrength());
        --ammo_;
        RefreshAmmoDisplay();
    }
    ShowLoaded();
    // One grenade a press: the attack ends here even while the button is held.
    PlayerWeaponManager* m = weaponManager();
    if (m && m->stopShooting) m->stopShooting();
    else StopShooting();
}

void ArmGrenadeLauncher::ThrowFromRPC(Vector3 pos, Vector3 rot, float strength) {
    if (BaseGrenade* g = TakeGrenade(pos, rot)) g->Throw(strength);
}

bool ArmGrenadeLauncher::OnFindAmmo() {
    const bool found = SyncShootGun::OnFindAmmo();
    ShowLoaded();
    return found;
}

void ArmGrenadeLauncher::OnReloadFinished() {
    SyncShootGun::OnReloadFinished();
    ShowLoaded();
}

}  // namespace game
