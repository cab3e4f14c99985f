/*
 * Chooses the triangles of a mesh collider, those set by code before those of the asset, and
 * describes them as a shape. The asset is loaded on first demand and kept until its id changes.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

ENGINE_REGISTER(MeshCollider) {
    t.Field("mesh", &MeshCollider::mesh);
    t.Field("convex", &MeshCollider::convex);
}

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> triangles) { codeMesh_ = std::move(triangles); }

std::shared_ptr<const TriangleMesh> MeshCollider::sharedMesh() const {
    if (codeMesh_) return codeMesh_;
    if (mesh.id.empty()) return nullptr;
    // The id is stored before the load, so a null result is kept too and not requested again.
    if (loadedId_ != mesh.id) {
        // Asset meshes are shared by every collider of the world that names them.
        loadedId_ = mesh.id;
        loaded_ = PhysicsWorld::Of(world()).impl().LoadMesh(mesh.id);
    }
    return loaded_;
}

ColliderShape MeshCollider::Describe() const {
    ColliderShape s;
    s.type = convex ? ShapeType::ConvexMesh : ShapeType::Mesh;
    s.mesh = sharedMesh();
    if (!s.mesh) s.type = ShapeType::None;
    return s;
}

}  // namespace engine
