// A marker of sword-like weapons.
#pragma once
#include "game/weapons/BaseMeleeWeapon.h"

namespace game {

class MeleeSword : public engine::Behaviour {
    ENGINE_COMPONENT(MeleeSword, engine::Behaviour)
};

}  // namespace game
