#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
WorldLocal<RenderSettings> settings{};
}  // namespace

RenderSettings& RenderSettings::Get() { return settings.get(); }

ENGINE_REGISTER(SceneLighting) {
    t.Field("ambientLight", &SceneLighting::ambientLight);
    t.Field("skyColor", &SceneLighting::skyColor);
    t.Field("shadowDistance", &SceneLighting::shadowDistance).Range(1, 10000);
}

void SceneLighting::OnEnable() {
    RenderSettings& s = RenderSettings::Get();
    s.ambientLight = ambientLight;
    s.skyColor = skyColor;
    s.shadowDistance = shadowDistance;
}

}  // namespace engine
