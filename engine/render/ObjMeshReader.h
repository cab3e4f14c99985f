// Reads Wavefront OBJ text (v, vt, vn, f; polygons fanned into triangles). OBJ files are
// right-handed, so X is mirrored on the way in, as common engines import them.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

struct ObjMeshReader {
    // Null with `error` (line number and reason) for text that is not a usable mesh.
    static std::shared_ptr<Mesh> Parse(std::string_view text, std::string& error);
};

}  // namespace engine
