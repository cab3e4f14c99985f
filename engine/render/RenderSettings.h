// Scene-wide look: the sky, ambient light from above and below, fog and how far shadows reach.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/WorldLocal.h"

namespace engine {

struct RenderSettings {
    Color ambientLight{0.36f, 0.38f, 0.44f, 1};  // ambient on surfaces facing the sky
    Color groundAmbient{0.26f, 0.24f, 0.22f, 1}; // ambient on surfaces facing the ground
    Color skyColor{0.50f, 0.68f, 0.90f, 1};      // the sky overhead (cameras that clear to the sky)
    Color horizonColor{0.74f, 0.84f, 0.94f, 1};  // the sky at the horizon; also the fog's colour
    float fogDensity = 0;                         // per metre; 0 is clear air
    float shadowDistance = 60;                    // metres from the camera that get shadows
    // The weak-device switch: false draws no shadow map and no fog.
    bool shadowsAndFog = true;

    static RenderSettings& Get();
};

// Puts a scene's render settings in place when the scene starts (one per scene). The device
// switch `shadowsAndFog` is not the scene's and stays as it is.
class SceneLighting final : public Behaviour {
    ENGINE_COMPONENT(SceneLighting, Behaviour)

    Color ambientLight{0.36f, 0.38f, 0.44f, 1};
    Color groundAmbient{0.26f, 0.24f, 0.22f, 1};
    Color skyColor{0.50f, 0.68f, 0.90f, 1};
    Color horizonColor{0.74f, 0.84f, 0.94f, 1};
    float fogDensity = 0;
    float shadowDistance = 60;

    // When enabled: the settings take this component's values.
    void OnEnable() override;
};

}  // namespace engine
