#include "game/character/ShadowPlane.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

namespace game {

ENGINE_REGISTER(ShadowPlane) { t.Field("shadowPlaneLayers", &ShadowPlane::shadowPlaneLayers); }

void ShadowPlane::Start() {
    shadowPlane = GetComponent<engine::MeshRenderer>();
    owner_ = transform()->parent();
}

void ShadowPlane::LateUpdate() {
    if (!shadowPlane) return;
    // Cast from what the plane shadows, not from the plane, which sits on last frame's ground.
    const engine::Vector3 at = owner_ ? owner_->position() : transform()->position();
    const bool hit = engine::Physics::Linecast(at + engine::Vector3{0, 0.1f, 0}, at - engine::Vector3{0, 10, 0}, hitinfo,
                                               static_cast<engine::LayerMask>(shadowPlaneLayers));
    if (hit) transform()->SetPosition(hitinfo.point + hitinfo.normal * 0.02f);
    shadowPlane->SetEnabled(hit);
}

}  // namespace game
