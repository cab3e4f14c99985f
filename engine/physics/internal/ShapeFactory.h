// Builds Bullet shapes for collider descriptions; triangle meshes are shared per world.
#pragma once
#include <map>
#include <memory>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/physics/TriangleMesh.h"
#include "engine/physics/internal/Entries.h"

namespace engine::physics_internal {

// One Bullet triangle tree per mesh; the tree reads the mesh's arrays in place.
struct MeshBvh {
    std::shared_ptr<const TriangleMesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

class ShapeFactory {
public:
    // The shape of `desc` at `scale`; an empty shape (null) for ShapeType::None or a missing mesh.
    BuiltShape Build(const ColliderShape& desc, Vector3 scale);

private:
    std::shared_ptr<MeshBvh> Bvh(const std::shared_ptr<const TriangleMesh>& mesh);
    std::map<const TriangleMesh*, std::weak_ptr<MeshBvh>> bvhs_;
};

}  // namespace engine::physics_internal
