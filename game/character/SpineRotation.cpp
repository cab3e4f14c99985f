/*
 * Sets the object's own world rotation from `e` in LateUpdate, so it replaces the pose the
 * animator wrote that frame.
 */
#include "game/character/SpineRotation.h"

#include "engine/core/GameObject.h"

namespace game {

ENGINE_REGISTER(SpineRotation) {
    t.Field("bone", &SpineRotation::bone);
    t.Field("parentPivot", &SpineRotation::parentPivot);
    t.Field("spineRef", &SpineRotation::spineRef);
    t.Field("e", &SpineRotation::e);
}

void SpineRotation::LateUpdate() { transform()->SetEulerAngles(e); }

}  // namespace game
