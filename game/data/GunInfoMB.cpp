/*
 * Registers the component's single record, which makes a gun's data reachable by field name.
 */
#include "game/data/GunInfoMB.h"

namespace game {

ENGINE_REGISTER(GunInfoMB) { t.Field("gunInfo", &GunInfoMB::gunInfo); }

}  // namespace game
