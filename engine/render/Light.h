// A light source. The renderer lights the scene with the brightest enabled directional
// light; its shadow map follows the main camera.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light final : public Behaviour {
    ENGINE_COMPONENT(Light, Behaviour)

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 1;  // 0 no darkening, 1 full

    // When enabled, with the object active.
    void OnEnable() override;
    // When disabled or destroyed.
    void OnDisable() override;

    // The light the renderer uses this frame; null when no directional light is on.
    static Light* MainDirectional();
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::LightType, {{"Directional", 0}, {"Point", 1}, {"Spot", 2}})
ENGINE_ENUM_NAMES(engine::LightShadows, {{"None", 0}, {"Hard", 1}, {"Soft", 2}})
