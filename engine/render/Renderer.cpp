/*
 * Registers the two shadow switches as named fields of the renderer type.
 */
#include "engine/render/Renderer.h"

namespace engine {

ENGINE_REGISTER(Renderer) {
    t.Field("shadowCastingMode", &Renderer::shadowCastingMode);
    t.Field("receiveShadows", &Renderer::receiveShadows);
}

}  // namespace engine
