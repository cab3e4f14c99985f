/*
 * A melee weapon whose behaviour comes entirely from BaseMeleeWeapon.
 */
#pragma once
#include "game/weapons/BaseMeleeWeapon.h"

namespace game {

class BoxingGloves : public BaseMeleeWeapon {
    ENGINE_COMPONENT(BoxingGloves, BaseMeleeWeapon)
};

}  // namespace game
