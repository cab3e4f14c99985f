// How a vehicle camera frames the vehicle that carries this record: height above it, distance
// behind it at rest, the fixed downward pitch and how much the distance grows with speed.
#pragma once
#include "engine/core/Reflection.h"

namespace game {

struct CarCamParams {
    ENGINE_STRUCT(CarCamParams)

    float height = 2.94f;
    float diastance = 7.12f;
    float angle = 10;  // degrees, downward
    float speedDistanceK = 0.5f;
};

}  // namespace game
