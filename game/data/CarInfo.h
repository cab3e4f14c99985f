// A car's tuning on top of its vehicle identity.
#pragma once
#include <string>

#include "game/data/GameEnums.h"
#include "game/data/VehicleInfo.h"

namespace game {

struct CarInfo : VehicleInfo {
    ENGINE_STRUCT(CarInfo)
    using Super = VehicleInfo;  // data lists the vehicle fields first
    float power = 0;
    std::string playerName;
    float wheelWidth = 0;
    WheelType wheelType = WheelType::Wheel1;
};

}  // namespace game
