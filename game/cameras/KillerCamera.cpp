/*
 * Follows the target at a fixed world offset after each frame's updates, and stays put while there
 * is none.
 */
#include "game/cameras/KillerCamera.h"

namespace game {

ENGINE_REGISTER(KillerCamera) { t.Field("target", &KillerCamera::target); }

void KillerCamera::Enable() {
    BaseCamera::Enable();
    transform()->SetParent(nullptr);
}

void KillerCamera::Disable() {
    BaseCamera::Disable();
    SetEnabled(false);
    target = nullptr;
}

void KillerCamera::LateUpdate() {
    engine::Transform* t = target.get();
    if (!t) return;
    const engine::Vector3 at = t->position();
    // A target at (10, 0, 5) puts the camera at (8, 1.62, 5).
    transform()->SetPosition(at + Offset);
    transform()->LookAt(at + engine::Vector3{0, LookHeight, 0});
}

}  // namespace game
