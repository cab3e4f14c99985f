/*
 * Registers VehicleInfo's fields under their data names and gives maxSpeed a range of 0 to 1000.
 */
#include "game/data/VehicleInfo.h"

#include "engine/core/Component.h"  // type registration

namespace game {

ENGINE_REGISTER(VehicleInfo) {
    t.Field("id", &VehicleInfo::id);
    t.Field("name", &VehicleInfo::name);
    t.Field("maxSpeed", &VehicleInfo::maxSpeed).Range(0, 1000);
}

}  // namespace game
