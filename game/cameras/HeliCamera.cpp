/*
 * Seats the camera on a target transform by parenting, so no per-frame code moves it here; a null
 * target only detaches it.
 */
#include "game/cameras/HeliCamera.h"

namespace game {

ENGINE_REGISTER(HeliCamera) {}

void HeliCamera::SeTarget(engine::Transform* target) {
    Target = target;
    if (!target) {
        if (transform()->parent()) transform()->SetParent(nullptr);
        return;
    }
    transform()->SetParent(target, false);
    transform()->SetLocalPosition({});
    transform()->SetLocalRotation(engine::Quaternion::identity());
}

void HeliCamera::Disable() { SetEnabled(false); }

}  // namespace game
