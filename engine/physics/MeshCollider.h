// A collider made of triangles from an asset file (see TriangleMesh.h) or set by code.
// Without `convex` it is a static surface: on a moving body it follows the body but never
// drives it (a dynamic body logs a warning). With `convex` it is the hull of the vertices.
#pragma once
#include <memory>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider, Collider)

    AssetRef mesh;        // e.g. "meshes/ramp.obj"
    bool convex = false;

    // Triangles from code; takes the place of `mesh`.
    void SetMesh(std::shared_ptr<const TriangleMesh> triangles);
    std::shared_ptr<const TriangleMesh> sharedMesh() const;

    ColliderShape Describe() const override;

private:
    std::shared_ptr<const TriangleMesh> codeMesh_;
    mutable std::string loadedId_;
    mutable std::shared_ptr<const TriangleMesh> loaded_;
};

}  // namespace engine
