/*
 * Turns a collider description and a scale into a Bullet shape, its offset and a volume for
 * working out the centre of mass. Simple shapes and hulls are built anew and owned by the result.
 * Triangle meshes go through Bvh, which shares one search tree per mesh among all colliders, and a
 * scale other than one adds a thin owned wrapper around it. A description without usable geometry
 * gives a null shape, which callers must expect.
 */
#include "engine/physics/internal/ShapeFactory.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/core/Mathf.h"
#include "engine/physics/internal/BulletMath.h"

namespace engine::physics_internal {

namespace {
constexpr float MinExtent = 0.001f;  // Bullet misbehaves on shapes of zero size

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(float a, float b) { return a > b ? a : b; }
}  // namespace

std::shared_ptr<MeshBvh> ShapeFactory::Bvh(const std::shared_ptr<const TriangleMesh>& mesh) {
    auto it = bvhs_.find(mesh.get());
    // The cache holds weak references, so it does not keep a tree alive. An expired entry counts
    // as missing, even if a new mesh has taken the old address, and is overwritten below.
    if (it != bvhs_.end())
        if (auto alive = it->second.lock()) return alive;
    auto bvh = std::make_shared<MeshBvh>();
    bvh->mesh = mesh;
    btIndexedMesh part;
    part.m_numTriangles = mesh->triangleCount();
    // Bullet keeps these pointers and copies nothing, so the mesh's triangle and vertex arrays
    // must stay in place and unchanged while the tree lives.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->triangles.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    bvh->arrays = std::make_unique<btTriangleIndexVertexArray>();
    bvh->arrays->addIndexedMesh(part, PHY_INTEGER);
    // The flags ask for compressed boxes and for the tree to be built at once. This is the costly
    // step that sharing avoids.
    bvh->shape = std::make_unique<btBvhTriangleMeshShape>(bvh->arrays.get(), true, true);
    bvhs_[mesh.get()] = bvh;
    // Drop entries of meshes nobody uses any more.
    for (auto i = bvhs_.begin(); i != bvhs_.end();)
        i = i->second.expired() ? bvhs_.erase(i) : std::next(i);
    return bvh;
}

BuiltShape ShapeFactory::Build(const ColliderShape& d, Vector3 scale) {
    BuiltShape out;
    // Sizes use the absolute scale, but the offset keeps the sign so that mirroring moves the
    // centre across. With centre x 1, size 1 and scale -2, the offset is -2 and the half size 1.
    const Vector3 s = Abs(scale);
    out.offset = Vector3::Scale(d.center, scale);
    switch (d.type) {
        case ShapeType::None:
            return out;
        case ShapeType::Box: {
            Vector3 half = Vector3::Scale(Abs(d.size), s) * 0.5f;
            // A flat box gets a little thickness: size (2, 0, 4) at scale 1 becomes half sizes (1,
            // 0.001, 2), and the margin below shrinks to 0.0002.
            half = Vector3::Max(half, Vector3(MinExtent, MinExtent, MinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin lies inside a box; keep it small against the smallest side.
            box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            out.volume = 8 * half.x * half.y * half.z;
            out.owned = std::move(box);
            break;
        }
        case ShapeType::Sphere: {
            // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, 3, 2)
            // becomes 1.5.
            float r = MaxOf(std::fabs(d.radius) * MaxOf(s.x, MaxOf(s.y, s.z)), MinExtent);
            out.owned = std::make_unique<btSphereShape>(r);
            out.volume = 4.18879f * r * r * r;
            break;
        }
        case ShapeType::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            const float axisScale = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
            const float radialScale = axis == 0 ? MaxOf(s.y, s.z) : (axis == 1 ? MaxOf(s.x, s.z) : MaxOf(s.x, s.y));
            const float r = MaxOf(std::fabs(d.radius) * radialScale, MinExtent);
            // The height includes both caps while Bullet wants only the part between them. Radius
            // 0.5 and height 2 along y leave 1. At scale (3, 1, 1) the radius is 1.5, the height
            // is raised to 3 and the middle part becomes 0, which is a sphere.
            const float h = MaxOf(std::fabs(d.height) * axisScale, 2 * r);
            const float cyl = h - 2 * r;
            if (axis == 0) out.owned = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 1) out.owned = std::make_unique<btCapsuleShape>(r, cyl);
            else out.owned = std::make_unique<btCapsuleShapeZ>(r, cyl);
            // A cylinder plus the two caps, which together make one sphere.
            out.volume = Mathf::PI * r * r * (cyl + 4.0f / 3.0f * r);
            break;
        }
        case ShapeType::Mesh: {
            if (!d.mesh || d.mesh->triangles.empty()) return out;
            // Held by the result because both the shared shape and the scaled wrapper depend on
            // this tree. The volume stays 0, as a triangle surface encloses nothing that could be
            // weighed.
            out.mesh = Bvh(d.mesh);
            out.concave = true;
            if (scale == Vector3::one()) {
                out.shape = out.mesh->shape.get();
                return out;
            }
            out.owned = std::make_unique<btScaledBvhTriangleMeshShape>(out.mesh->shape.get(), ToBt(scale));
            break;
        }
        case ShapeType::ConvexMesh: {
            if (!d.mesh || d.mesh->vertices.empty()) return out;
            // Reads the vertices as packed btScalar values, so Vector3 must begin with three
            // numbers of that type. Bullet copies the points, so the mesh need not outlive the
            // hull.
            auto hull = std::make_unique<btConvexHullShape>(reinterpret_cast<const btScalar*>(d.mesh->vertices.data()),
                                                            static_cast<int>(d.mesh->vertices.size()), sizeof(Vector3));
            hull->setLocalScaling(ToBt(s));
            hull->setMargin(0.01f);
            btVector3 lo, hi;
            // Measured after scaling and margin are set, since both change the box.
            hull->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 e = hi - lo;
            out.volume = e.x() * e.y() * e.z() * 0.5f;  // rough: a hull fills about half its box
            out.owned = std::move(hull);
            break;
        }
    }
    out.shape = out.owned.get();
    return out;
}

}  // namespace engine::physics_internal
