/*
 * Registers the material's fields by name for reflection and gives variation the range 0 to 1; a
 * new member needs its own line here to be registered.
 */
#include "engine/render/Material.h"

#include "engine/core/Component.h"

namespace engine {

ENGINE_REGISTER(Material) {
    t.Field("color", &Material::color);
    t.Field("mainTexture", &Material::mainTexture);
    t.Field("mainTextureOffset", &Material::mainTextureOffset);
    t.Field("mainTextureScale", &Material::mainTextureScale);
    t.Field("lit", &Material::lit);
    t.Field("transparent", &Material::transparent);
    t.Field("worldUv", &Material::worldUv);
    t.Field("variation", &Material::variation).Range(0, 1);
}

}  // namespace engine
