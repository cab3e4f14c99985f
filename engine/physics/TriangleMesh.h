// Triangles of a static mesh collider, read from an OBJ file or a small JSON file.
//
//   JSON: {"vertices": [[x, y, z], ...] or [x, y, z, ...], "triangles": [i0, i1, i2, ...]}
//   OBJ:  "v x y z" and "f a b c ..." lines (faces with more corners become fans;
//         "a/b/c" corner forms and negative indices are read; everything else is skipped).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

struct TriangleMesh {
    static constexpr std::size_t MaxVertices = 1u << 21;
    static constexpr std::size_t MaxTriangles = 1u << 21;

    std::vector<Vector3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle

    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

    // Reads by the file's extension (.obj or .json); null and `error` when the file is refused.
    static std::shared_ptr<TriangleMesh> Load(const std::string& path, std::string& error);
    static bool ParseObj(std::string_view text, TriangleMesh& out, std::string& error);
    static bool ParseJson(std::string_view text, TriangleMesh& out, std::string& error);
    // Indices in range, coordinates finite, at least one triangle, within the size limits.
    bool Validate(std::string& error) const;
};

}  // namespace engine
