// The overhead map's frame on the match screen: shown while the map's minimap camera is on,
// laid over that camera's corner of the screen; our character is the dot at its middle and the
// nose beside it points where he faces (the map is drawn north up).
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class RectTransform;
}

namespace game {

class MiniMapWidget : public engine::Behaviour {
    ENGINE_COMPONENT(MiniMapWidget, engine::Behaviour)

    engine::Ref<engine::GameObject> frame;
    static constexpr float NoseRadius = 11;  // canvas units from the dot's centre

    engine::Ref<engine::RectTransform> nose;

    void LateUpdate() override;
};

}  // namespace game
