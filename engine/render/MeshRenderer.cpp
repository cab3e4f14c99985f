/*
 * Chooses the mesh to draw and enters the renderer in the shared list while it is enabled. The
 * choice is made lazily and remembered with the field values it came from, so editing a field
 * takes effect at the next call.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ENGINE_REGISTER(MeshRenderer) {
    t.Field("primitive", &MeshRenderer::primitive);
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("material", &MeshRenderer::material);
}

Mesh* MeshRenderer::sharedMesh() const {
    if (custom_) return custom_.get();
    // The library is asked again only when a field differs from the remembered one or a primitive
    // has no mesh yet. A file that failed is therefore not retried. A primitive wins over a file
    // when both are set.
    if (primitive != resolvedPrimitive_ || mesh.id != resolvedFile_ || (!resolved_ && primitive != PrimitiveType::None)) {
        resolvedPrimitive_ = primitive;
        resolvedFile_ = mesh.id;
        if (primitive != PrimitiveType::None) resolved_ = MeshLibrary::Get().Primitive(primitive);
        else if (!mesh.empty()) resolved_ = MeshLibrary::Get().Load(mesh.id);
        else resolved_ = nullptr;
    }
    return resolved_.get();
}

Bounds MeshRenderer::bounds() const {
    Mesh* m = sharedMesh();
    if (!m) return Renderer::bounds();
    return m->bounds().Transformed(transform()->localToWorldMatrix());
}

void MeshRenderer::OnEnable() { RenderRegistry::Join(RenderRegistry::Get().meshRenderers, this); }
void MeshRenderer::OnDisable() {
    RenderRegistry::Leave(RenderRegistry::Get().meshRenderers, this);
    MarkVisible(false);
}

}  // namespace engine
