// Triangles with normals and texture coordinates, in the object's own space. Front faces
// wind clockwise seen from outside (normal = cross(b - a, c - a)).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

class Mesh {
public:
    Mesh();
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    // Named vertex groups of a mesh file ("g" in OBJ): the group of each vertex, or empty.
    std::vector<std::string> groups;
    std::vector<std::uint16_t> vertexGroups;

    // After changing vertices or indices: new bounds, and the GPU copy is refreshed.
    void Changed();
    const Bounds& bounds() const { return bounds_; }
    std::uint64_t id() const { return id_; }
    std::uint32_t version() const { return version_; }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    // Adds a triangle, turned if needed so it faces along `normal`.
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 normal);
    // Smooth normals from the triangles (for meshes loaded without them).
    void RecalculateNormals();

private:
    Bounds bounds_;
    std::uint64_t id_;
    std::uint32_t version_ = 0;
};

}  // namespace engine
