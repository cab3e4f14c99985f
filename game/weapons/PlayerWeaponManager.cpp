#include "game/weapons/PlayerWeaponManager.h"

namespace game {

ENGINE_REGISTER(PlayerWeaponManager) {
    t.Field("CurrentWeapon", &PlayerWeaponManager::CurrentWeapon);
    t.Field("MAX_GRENADES", &PlayerWeaponManager::MAX_GRENADES).Range(0, 99);
    t.Field("MAX_SMOKE_GRENADES", &PlayerWeaponManager::MAX_SMOKE_GRENADES).Range(0, 99);
}

void PlayerWeaponManager::Awake() {
    grenadesCount = MAX_GRENADES;
    smokeGrenadesCount = MAX_SMOKE_GRENADES;
}

}  // namespace game
