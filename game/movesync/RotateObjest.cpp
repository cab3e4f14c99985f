/*
 * Turns an object about its own axes at a fixed rate and adds up the angle covered.
 */
#include "game/movesync/RotateObjest.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

ENGINE_REGISTER(RotateObjest) {
    t.Field("angles", &RotateObjest::angles);
}

void RotateObjest::Update() {
    const float dt = engine::Time::deltaTime();
    transform()->Rotate(angles * dt, engine::Space::Self);
    // Wraps after 1000 full turns, so the float stays small enough to register one frame's step.
    turned_ = std::fmod(turned_ + angles.magnitude() * dt, 360000.0f);
}

}  // namespace game
