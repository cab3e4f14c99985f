// A gun's figures at one upgrade level.
#pragma once
#include "engine/core/Reflection.h"

namespace game {

struct GunParams {
    ENGINE_STRUCT(GunParams)
    float damage = 0;  // hit points per projectile hit
    float damagePerSecond = 0;
    float firerate = 0;  // shots come from the attack animation; kept for display
    float accurancy = 0;
    int upgradePrice = 0;
};

}  // namespace game
