// Scrolls the main texture of its object's material by a fixed offset each frame (water,
// conveyor belts): per frame on purpose, not per second.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class TextureTilingAnimator : public engine::Behaviour {
    ENGINE_COMPONENT(TextureTilingAnimator, engine::Behaviour)

    engine::Ref<engine::MeshRenderer> material;  // whose material scrolls; its own object's when unset
    engine::Vector2 texOffsetSpeed{0, 0};
    engine::Vector2 offset{0, 0};

    void Start() override;
    // Each frame.
    void Update() override;
};

}  // namespace game
