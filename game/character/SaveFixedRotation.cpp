/*
 * Overwrites the local Z angle in LateUpdate and keeps X and Y as the animation left them.
 */
#include "game/character/SaveFixedRotation.h"

#include "engine/core/GameObject.h"

namespace game {

ENGINE_REGISTER(SaveFixedRotation) { t.Field("fixedRotationZ", &SaveFixedRotation::fixedRotationZ); }

void SaveFixedRotation::LateUpdate() {
    engine::Vector3 e = transform()->localEulerAngles();
    transform()->SetLocalEulerAngles({e.x, e.y, fixedRotationZ});
}

}  // namespace game
