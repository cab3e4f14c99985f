#include "game/character/BlobShadow.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/character/CharacterMotor.h"
#include "game/device/Device.h"

namespace game {

ENGINE_REGISTER(BlobShadow) {}

void BlobShadow::Awake() { motor_ = GetComponent<CharacterMotor>(); }

void BlobShadow::LateUpdate() {
    CharacterMotor* m = motor_.get();
    if (!m || !m->shadowPlane || m->isPaused) return;
    engine::GameObject* shadow = m->shadowPlane.get();
    // Copies, bots and weak devices never show one; a rider's comes back once he is on foot again.
    if (!m->IsLocalPlayer() || m->isInCar() || Device::isWeakDevice()) {
        if (m->IsLocalPlayer() && Device::isWeakDevice()) Device::NoteSwitchedOff("blobShadow");
        shadow->SetActive(false);
        return;
    }
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vector3 at = transform()->position();
    const engine::Vector3 vp = cam->WorldToViewportPoint(at);
    // Off screen or far away: not worth a cast this frame.
    if (vp.z <= 0 || vp.z > MaxDepth || vp.x < -0.5f || vp.x > 1.5f || vp.y < -0.4f || vp.y > 1.3f) return;
    engine::RaycastHit hit;
    if (engine::Physics::Linecast(at + engine::Vector3{0, CastFrom, 0}, at - engine::Vector3{0, CastDepth, 0}, hit,
                                  static_cast<engine::LayerMask>(m->shadowPlaneLayers))) {
        shadow->SetActive(true);
        shadow->transform()->SetPositionAndRotation(hit.point + hit.normal * Lift,
                                                    engine::Quaternion::FromToRotation(engine::Vector3::up(), hit.normal));
    } else {
        shadow->SetActive(false);
    }
}

}  // namespace game
