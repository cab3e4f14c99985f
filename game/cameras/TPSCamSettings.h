// One mode of the over-the-shoulder camera: how far behind the shoulder pivot it hangs,
// where the pivot sits and how far the view may tilt.
#pragma once
#include "engine/core/Reflection.h"
#include "game/data/GameEnums.h"

namespace game {

struct TPSCamSettings {
    ENGINE_STRUCT(TPSCamSettings)

    float normalDistanceFromPivotToCamera = 1;  // 0 marks the record as unset
    float maxTopAng = 75;       // largest pivot pitch (looking down)
    float maxBottompAng = -85;  // smallest pivot pitch (looking up)
    float pivotShoulderLength = 0.9f;
    float pivotHeight = 1.58f;
    float pivotXAngle = 3.28f;
    float camDistanceSpeed = 3;
    CamMode mode = CamMode::TPSnormal;
};

}  // namespace game
