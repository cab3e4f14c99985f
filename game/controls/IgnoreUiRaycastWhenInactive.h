// A raycast filter: the widget catches touches only while its object is active.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class IgnoreUiRaycastWhenInactive : public engine::Component, public engine::ICanvasRaycastFilter {
    ENGINE_COMPONENT(IgnoreUiRaycastWhenInactive, engine::Component)

    bool IsRaycastLocationValid(engine::Vector2 screenPoint, engine::Camera* eventCamera) override;
};

}  // namespace game
