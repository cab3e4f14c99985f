// Scene-wide look: ambient light, the sky colour and how far shadows reach.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/WorldLocal.h"

namespace engine {

struct RenderSettings {
    Color ambientLight{0.36f, 0.38f, 0.44f, 1};
    Color skyColor{0.50f, 0.68f, 0.90f, 1};  // cameras that clear to the sky
    float shadowDistance = 60;                // metres from the camera that get shadows

    static RenderSettings& Get();
};

// Puts a scene's render settings in place when the scene starts (one per scene).
class SceneLighting final : public Behaviour {
    ENGINE_COMPONENT(SceneLighting, Behaviour)

    Color ambientLight{0.36f, 0.38f, 0.44f, 1};
    Color skyColor{0.50f, 0.68f, 0.90f, 1};
    float shadowDistance = 60;

    // When enabled: the settings take this component's values.
    void OnEnable() override;
};

}  // namespace engine
