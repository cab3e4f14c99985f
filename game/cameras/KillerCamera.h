// Shows the character that killed ours while the killer window is open: from the world's -X
// side of it, whatever way it faces, looking at its chest.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "game/cameras/BaseCamera.h"

namespace game {

class KillerCamera : public BaseCamera {
    ENGINE_COMPONENT(KillerCamera, BaseCamera)

    static inline const engine::Vector3 Offset{-2, 1.62f, 0};  // from the target, in world axes
    static constexpr float LookHeight = 1.47f;

    engine::Ref<engine::Transform> target;

    void SetTarget(engine::Transform* t) override { target = t; }
    // On, and off whatever it was seated on.
    void Enable() override;
    // Off, and the target forgotten.
    void Disable() override;
    void LateUpdate() override;
};

}  // namespace game
