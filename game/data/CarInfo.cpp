/*
 * Registers a car's own four tuning fields with reflection, declaring 0 to 100 as the range of
 * wheelWidth.
 */
#include "game/data/CarInfo.h"

#include "engine/core/Component.h"  // type registration

namespace game {

ENGINE_REGISTER(CarInfo) {
    t.Field("power", &CarInfo::power);
    t.Field("playerName", &CarInfo::playerName);
    t.Field("wheelWidth", &CarInfo::wheelWidth).Range(0, 100);
    t.Field("wheelType", &CarInfo::wheelType);
}

}  // namespace game
