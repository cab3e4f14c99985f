/*
 * Registers the figures of one upgrade level by field name, each with the bounds declared for it,
 * such as 0 to 1000 for `firerate`.
 */
#include "game/data/GunParams.h"

#include "engine/core/Component.h"  // type registration

namespace game {

ENGINE_REGISTER(GunParams) {
    t.Field("damage", &GunParams::damage).Range(0, 100000);
    t.Field("damagePerSecond", &GunParams::damagePerSecond).Range(0, 100000);
    t.Field("firerate", &GunParams::firerate).Range(0, 1000);
    t.Field("accurancy", &GunParams::accurancy).Range(0, 1000);
    t.Field("upgradePrice", &GunParams::upgradePrice).Range(0, 100000000);
}

}  // namespace game
