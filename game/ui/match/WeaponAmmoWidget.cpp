/*
 * Shows a gun's rounds and reload state whenever WeaponsMatch publishes one. Both events lead to
 * Show, which redraws everything from the gun passed in, so their order does not matter.
 */
#include "game/ui/match/WeaponAmmoWidget.h"

#include "engine/ui/Text.h"
#include "game/weapons/BaseWeaponScript.h"
#include "game/weapons/WeaponsMatch.h"

namespace game {

ENGINE_REGISTER(WeaponAmmoWidget) {
    t.Field("ammoText", &WeaponAmmoWidget::ammoText);
    t.Field("reloadIndicator", &WeaponAmmoWidget::reloadIndicator);
}

void WeaponAmmoWidget::Awake() {
    WeaponsMatch::AmmoShown->Subscribe(this, [this](BaseWeaponScript* gun) { Show(gun); });
    WeaponsMatch::GunShown->Subscribe(this, [this](BaseWeaponScript* gun) { Show(gun); });
}

std::string WeaponAmmoWidget::Label(const BaseWeaponScript& gun) {
    // A negative round count is shown as 0, so -1 of 30 reads "0 / 30".
    return std::to_string(std::max(0, gun.ammo())) + " / " + std::to_string(gun.MAX_AMMO);
}

void WeaponAmmoWidget::Show(BaseWeaponScript* gun) {
    // A null gun leaves the last label and indicator standing.
    if (!gun) return;
    if (ammoText) {
        ammoText->gameObject()->SetActive(true);
        ammoText->text = Label(*gun);
    }
    if (reloadIndicator) reloadIndicator->SetActive(gun->isReloading);
}

}  // namespace game
