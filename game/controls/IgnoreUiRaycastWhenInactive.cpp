/*
 * Answers the canvas's hit test from the object's active state in the hierarchy, whatever the
 * point or the camera.
 */
#include "game/controls/IgnoreUiRaycastWhenInactive.h"

#include "engine/core/GameObject.h"

namespace game {

ENGINE_REGISTER(IgnoreUiRaycastWhenInactive) {}

bool IgnoreUiRaycastWhenInactive::IsRaycastLocationValid(engine::Vector2, engine::Camera*) {
    return gameObject()->activeInHierarchy();
}

}  // namespace game
