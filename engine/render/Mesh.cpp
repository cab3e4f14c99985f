/*
 * Gives each mesh a unique id and derives bounds, winding and normals from its vertex and index
 * lists. The methods that edit triangles or normals leave version and bounds alone, so Changed has
 * to follow them.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {

namespace {
std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};  // ids only tell meshes apart in GPU caches
    return next++;
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

void Mesh::Changed() {
    ++version_;
    // Without vertices there is no first position to start from, so the bounds go back to the
    // default.
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices[0].position, hi = lo;
    for (const MeshVertex& v : vertices) {
        lo = Vector3::Min(lo, v.position);
        hi = Vector3::Max(hi, v.position);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 normal) {
    Vector3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
    // Swapping two corners reverses the cross product; a zero dot product keeps the given order.
    if (Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), normal) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

void Mesh::RecalculateNormals() {
    for (MeshVertex& v : vertices) v.normal = Vector3::zero();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        MeshVertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
        // Left unnormalized, the cross product is twice the triangle's area long, so larger
        // triangles weigh more.
        Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (MeshVertex& v : vertices) v.normal = v.normal.normalized();
}

}  // namespace engine
