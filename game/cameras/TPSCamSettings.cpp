/*
 * Registers the fields of a camera record by name for the reflection system.
 */
#include "game/cameras/TPSCamSettings.h"

namespace game {

ENGINE_REGISTER(TPSCamSettings) {
    // Zero is within the range: TPSCamera::SwitchMode refuses to leave a record with no distance,
    // so such a record stays current.
    t.Field("normalDistanceFromPivotToCamera", &TPSCamSettings::normalDistanceFromPivotToCamera).Range(0, 100);
    t.Field("maxTopAng", &TPSCamSettings::maxTopAng).Range(-90, 90);
    t.Field("maxBottompAng", &TPSCamSettings::maxBottompAng).Range(-90, 90);
    t.Field("pivotShoulderLength", &TPSCamSettings::pivotShoulderLength).Range(-10, 10);
    t.Field("pivotHeight", &TPSCamSettings::pivotHeight).Range(-10, 20);
    t.Field("pivotXAngle", &TPSCamSettings::pivotXAngle).Range(-90, 90);
    t.Field("camDistanceSpeed", &TPSCamSettings::camDistanceSpeed).Range(0, 60);
    t.Field("mode", &TPSCamSettings::mode);
}

}  // namespace game
