#include "game/weapons/BaseWeaponScript.h"

namespace game {

ENGINE_REGISTER(BaseWeaponScript) {
    t.Field("shootDuration", &BaseWeaponScript::shootDuration).Range(0, 60);
    t.Field("animIndex", &BaseWeaponScript::animIndex).Range(0, 100);
    t.Field("isLoopShooting", &BaseWeaponScript::isLoopShooting);
    t.Field("hasShootCycle", &BaseWeaponScript::hasShootCycle);
    t.Field("continueSootAfterReload", &BaseWeaponScript::continueSootAfterReload);
}

}  // namespace game
