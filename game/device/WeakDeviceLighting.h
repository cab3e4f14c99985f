// The scene's shadow map and fog follow the device tier: off on a weak device, on elsewhere.
// Sits beside the map's lighting; ContentOptimizer covers the renderers of heavy objects.
#pragma once
#include "engine/core/Behaviour.h"

namespace game {

class WeakDeviceLighting : public engine::Behaviour {
    ENGINE_COMPONENT(WeakDeviceLighting, engine::Behaviour)

    // On creation, before anything draws.
    void Awake() override;
};

}  // namespace game
