// Clips the drawing and the raycasts of its children to its own rectangle (scroll viewports).
#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class RectMask2D final : public Behaviour {
    ENGINE_COMPONENT(RectMask2D, Behaviour)
};

}  // namespace engine
