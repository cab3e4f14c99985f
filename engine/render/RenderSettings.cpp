/*
 * Holds the current render settings in a WorldLocal and lets a SceneLighting component overwrite
 * them.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
WorldLocal<RenderSettings> settings{};
}  // namespace

RenderSettings& RenderSettings::Get() { return settings.get(); }

ENGINE_REGISTER(SceneLighting) {
    t.Field("ambientLight", &SceneLighting::ambientLight);
    t.Field("groundAmbient", &SceneLighting::groundAmbient);
    t.Field("skyColor", &SceneLighting::skyColor);
    t.Field("horizonColor", &SceneLighting::horizonColor);
    t.Field("fogDensity", &SceneLighting::fogDensity).Range(0, 1);
    t.Field("shadowDistance", &SceneLighting::shadowDistance).Range(1, 10000);
}

// Copies the values once. Later edits to the component have no effect until it is enabled again,
// and if several are enabled, the last one wins.
void SceneLighting::OnEnable() {
    RenderSettings& s = RenderSettings::Get();
    s.ambientLight = ambientLight;
    s.groundAmbient = groundAmbient;
    s.skyColor = skyColor;
    s.horizonColor = horizonColor;
    s.fogDensity = fogDensity;
    s.shadowDistance = shadowDistance;
}

}  // namespace engine
