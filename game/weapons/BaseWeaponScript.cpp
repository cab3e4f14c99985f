#include "game/weapons/BaseWeaponScript.h"

namespace game {

ENGINE_REGISTER(BaseWeaponScript) {
    t.Field("shootDuration", &BaseWeaponScript::shootDuration).Range(0, 60);
}

}  // namespace game
