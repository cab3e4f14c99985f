// What a navigation mesh is built from, in world space: usually every solid static collider
// of a world (no body, no trigger, no character controller), each shape turned into
// triangles. Spheres and capsules become their boxes, which only makes them block a little
// more ground than they cover. Recast sees surfaces, not volumes, so closed shapes also
// leave a solid volume: ground inside a wall or under a crate must not become an island of
// mesh that the nearest-point queries could pick.
#pragma once
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"

namespace engine {

class World;
class Collider;
struct TriangleMesh;

struct NavMeshGeometry {
    // A closed shape as a box in its own space: ground whose surface lies inside it is no
    // ground. Tilted shapes (a ramp) keep their own surface; only what they enclose goes.
    struct Solid {
        Matrix4x4 toLocal;
        Vector3 center;
        Vector3 halfSize;
        Bounds bounds;  // in the world
        bool Contains(Vector3 worldPoint) const;
    };

    std::vector<Vector3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle, wound either way

    std::vector<Solid> solids;

    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    bool empty() const { return triangles.empty(); }
    Bounds bounds() const;

    // A box of `size` around `center` in the space of `toWorld`.
    void AddBox(const Matrix4x4& toWorld, Vector3 center, Vector3 size);
    // Triangles of a surface; `closed` for a convex hull, which leaves a solid too.
    void AddMesh(const Matrix4x4& toWorld, const TriangleMesh& mesh, bool closed = false);
    void AddSolid(const Matrix4x4& toWorld, Vector3 center, Vector3 size);
    // The collider's shape where its transform puts it; false for shapes that give nothing.
    bool AddCollider(const Collider& collider);

    // Every solid static collider of `world` on an active object whose layer is in `layerMask`.
    static NavMeshGeometry FromStaticColliders(World& world, int layerMask = ~0);
};

}  // namespace engine
