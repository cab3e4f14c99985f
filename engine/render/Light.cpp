/*
 * Registers a light's fields and keeps enabled lights in a shared list, which is scanned afresh
 * whenever the main directional light is asked for.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

ENGINE_REGISTER(Light) {
    t.Field("type", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity).Range(0, 8);
    t.Field("shadows", &Light::shadows);
    t.Field("shadowStrength", &Light::shadowStrength).Range(0, 1);
}

void Light::OnEnable() { RenderRegistry::Join(RenderRegistry::Get().lights, this); }
void Light::OnDisable() { RenderRegistry::Leave(RenderRegistry::Get().lights, this); }

Light* Light::MainDirectional() {
    Light* best = nullptr;
    // The strict comparison keeps the earlier light on a tie: intensities 1, 2, 2 give the second.
    for (Light* l : RenderRegistry::Get().lights)
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

}  // namespace engine
