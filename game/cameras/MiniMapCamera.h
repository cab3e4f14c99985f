// An overhead view: the camera hovers `height` above its target, north up, and looks down at it.
// Without a configured target it follows our character once there is one.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class MiniMapCamera : public engine::Behaviour {
    ENGINE_COMPONENT(MiniMapCamera, engine::Behaviour)

    static inline engine::WorldLocal<MiniMapCamera*> instance{nullptr};

    engine::Ref<engine::Transform> target;
    float height = 15;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool followsOurPlayer_ = false;
};

}  // namespace game
