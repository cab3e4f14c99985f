// Draws a mesh — a built-in shape or a mesh file — with one material.
#pragma once
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
    ENGINE_COMPONENT(MeshRenderer, Renderer)

    PrimitiveType primitive = PrimitiveType::None;
    AssetRef mesh;  // a mesh file (.obj) under assets/; used when `primitive` is None
    Material material;

    // The mesh drawn: one set by code, else the file, else the primitive; null for none.
    Mesh* sharedMesh() const;
    // A mesh made by code; null goes back to the fields.
    void SetSharedMesh(std::shared_ptr<Mesh> m) { custom_ = std::move(m); }

    Bounds bounds() const override;

    // When enabled, with the object active: joins the drawn renderers.
    void OnEnable() override;
    // When disabled or destroyed.
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> custom_;
    mutable std::shared_ptr<Mesh> resolved_;
    mutable PrimitiveType resolvedPrimitive_ = PrimitiveType::None;
    mutable std::string resolvedFile_;
};

}  // namespace engine
