// Identity and speed limit of a vehicle kind.
#pragma once
#include <string>

#include "engine/core/Reflection.h"

namespace game {

struct VehicleInfo {
    ENGINE_STRUCT(VehicleInfo)
    std::string id;
    std::string name;
    float maxSpeed = 0;

    // Squared, for the speed limiter that compares squared speeds.
    float MaxSpeedSqr() const { return maxSpeed * maxSpeed; }
};

}  // namespace game
