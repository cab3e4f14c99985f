/*
 * Gathers a world's static colliders into one list of world-space triangles, plus a list of solid
 * boxes for the closed shapes. FromStaticColliders chooses the colliders and hands them to
 * AddCollider, which passes each shape it can use to AddBox or AddMesh. Both append to the shared
 * arrays, so the vertex count taken before appending is the offset for the new indices. Closed
 * shapes also go through AddSolid, which keeps the inverse transform so that Contains can test a
 * world point in the shape's own space.
 */
#include "engine/nav/NavMeshGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

// Starts from the first vertex, not from zero, so the origin is not pulled into the box: vertices
// at x 5 and 8 give 5 to 8. Without vertices the result is a default Bounds.
Bounds NavMeshGeometry::bounds() const {
    if (vertices.empty()) return Bounds();
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    return Bounds::FromMinMax(lo, hi);
}

// The base must be read before the corners are pushed. For a second box it is 8, so the face {0,
// 2, 3} is stored as 8, 10, 11.
void NavMeshGeometry::AddBox(const Matrix4x4& toWorld, Vector3 center, Vector3 size) {
    const int base = static_cast<int>(vertices.size());
    const Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks a side: i = 5 sets bits 1 and 4, giving +x, -y, +z. The face table
        // relies on this order.
        const Vector3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        vertices.push_back(toWorld.MultiplyPoint3x4(center + corner));
    }
    AddSolid(toWorld, center, size);
    // Two triangles per face, corners numbered by the bits x=1, y=2, z=4.
    static constexpr int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                         {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (const auto& f : faces)
        for (int k : f) triangles.push_back(base + k);
}

void NavMeshGeometry::AddMesh(const Matrix4x4& toWorld, const TriangleMesh& mesh, bool closed) {
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& v : mesh.vertices) vertices.push_back(toWorld.MultiplyPoint3x4(v));
    for (int i : mesh.triangles) triangles.push_back(base + i);
    // The emptiness test guards front(), which is undefined on an empty vector.
    if (closed && !mesh.vertices.empty()) {
        // A hull's own box: a little more than the hull, which only blocks a little more.
        Vector3 lo = mesh.vertices.front(), hi = lo;
        for (const Vector3& v : mesh.vertices) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        AddSolid(toWorld, (lo + hi) * 0.5f, hi - lo);
    }
}

void NavMeshGeometry::AddSolid(const Matrix4x4& toWorld, Vector3 center, Vector3 size) {
    Solid solid;
    solid.toLocal = toWorld.inverse();
    solid.center = center;
    // Made positive because Contains compares absolute distances with it; a negative half size
    // would contain nothing.
    solid.halfSize = Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)) * 0.5f;
    Vector3 lo, hi;
    for (int i = 0; i < 8; ++i) {
        const Vector3 h = solid.halfSize;
        const Vector3 p = toWorld.MultiplyPoint3x4(center + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
        // The first corner sets both limits. All eight are transformed because rotation can make
        // any of them the extreme one.
        lo = i ? Vector3::Min(lo, p) : p;
        hi = i ? Vector3::Max(hi, p) : p;
    }
    solid.bounds = Bounds::FromMinMax(lo, hi);
    solids.push_back(solid);
}

bool NavMeshGeometry::Solid::Contains(Vector3 worldPoint) const {
    const Vector3 d = toLocal.MultiplyPoint3x4(worldPoint) - center;
    // Strict comparisons leave the faces outside: with a half height of 1, a local offset of 1 is
    // out and 0.9 is in.
    return std::fabs(d.x) < halfSize.x && std::fabs(d.y) < halfSize.y && std::fabs(d.z) < halfSize.z;
}

bool NavMeshGeometry::AddCollider(const Collider& collider) {
    const ColliderShape shape = collider.Describe();
    const Matrix4x4 toWorld = collider.transform()->localToWorldMatrix();
    switch (shape.type) {
        case ShapeType::Box:
            AddBox(toWorld, shape.center, shape.size);
            return true;
        case ShapeType::Sphere:
            AddBox(toWorld, shape.center, Vector3::one() * (2 * shape.radius));
            return true;
        case ShapeType::Capsule: {
            Vector3 size = Vector3::one() * (2 * shape.radius);
            // A capsule is never shorter than its two caps: radius 0.5 with height 0.4 gives
            // length 1, with height 2 it gives a 1 by 2 by 1 box.
            const float length = std::max(shape.height, 2 * shape.radius);
            if (shape.direction == 0) size.x = length;
            else if (shape.direction == 2) size.z = length;
            else size.y = length;
            AddBox(toWorld, shape.center, size);
            return true;
        }
        case ShapeType::Mesh:
        case ShapeType::ConvexMesh:
            if (!shape.mesh || shape.mesh->triangles.empty()) return false;
            // Only a convex mesh counts as closed; a plain mesh adds its surface and no solid.
            AddMesh(toWorld, *shape.mesh, shape.type == ShapeType::ConvexMesh);
            return true;
        case ShapeType::None:
            break;
    }
    return false;
}

NavMeshGeometry NavMeshGeometry::FromStaticColliders(World& world, int layerMask) {
    WorldScope scope(world);  // mesh colliders read their asset through the world
    NavMeshGeometry out;
    world.ForEachObject([&](GameObject* o) {
        // The mask holds one bit per layer: layer 3 is tested with 1 << 3, which is 8.
        if (!o->activeInHierarchy() || o->isDestroyed() || !(layerMask & (1 << o->layer()))) return;
        for (Collider* c : o->GetComponents<Collider>()) {
            if (!c->isActiveAndEnabled() || c->isTrigger || c->attachedRigidbody()) continue;
            if (dynamic_cast<CharacterController*>(c)) continue;  // characters walk on the mesh, they are not part of it
            out.AddCollider(*c);
        }
    });
    return out;
}

}  // namespace engine
