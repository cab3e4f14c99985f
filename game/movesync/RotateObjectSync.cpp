/*
 * Turns an object at a steady rate, whatever the frame rate.
 */
#include "game/movesync/RotateObjectSync.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"

namespace game {

ENGINE_REGISTER(RotateObjectSync) {
    t.Field("speed", &RotateObjectSync::speed).Range(-100000, 100000);
}

void RotateObjectSync::Update() {
    const float degrees = engine::Time::deltaTime() * speed;
    // Multiplying from the left keeps the axis the world's, even for a tilted object.
    transform()->SetRotation(engine::Quaternion::AngleAxis(degrees, {0, 1, 0}) * transform()->rotation());
}

}  // namespace game
