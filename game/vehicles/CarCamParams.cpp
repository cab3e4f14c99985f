/*
 * Registers each framing value of the record under its field name, together with the range
 * declared for it.
 */
#include "game/vehicles/CarCamParams.h"

namespace game {

ENGINE_REGISTER(CarCamParams) {
    t.Field("height", &CarCamParams::height).Range(-50, 50);
    t.Field("diastance", &CarCamParams::diastance).Range(0, 100);
    t.Field("angle", &CarCamParams::angle).Range(-90, 90);
    t.Field("speedDistanceK", &CarCamParams::speedDistanceK).Range(0, 10);
}

}  // namespace game
