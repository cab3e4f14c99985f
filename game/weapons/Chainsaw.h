/*
 * A melee weapon that adds nothing to BaseMeleeWeapon's behaviour.
 */
#pragma once
#include "game/weapons/BaseMeleeWeapon.h"

namespace game {

class Chainsaw : public BaseMeleeWeapon {
    ENGINE_COMPONENT(Chainsaw, BaseMeleeWeapon)
};

}  // namespace game
