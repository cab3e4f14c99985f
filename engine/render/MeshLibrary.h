// The meshes of one world: the built-in shapes made once, mesh files read once by asset id.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/WorldLocal.h"
#include "engine/render/PrimitiveMeshes.h"

namespace engine {

class MeshLibrary {
public:
    static MeshLibrary& Get();

    std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    // A mesh file under assets/ (".obj"); null after logging the reason, asked again it stays null.
    std::shared_ptr<Mesh> Load(const std::string& assetId);

private:
    std::map<PrimitiveType, std::shared_ptr<Mesh>> primitives_;
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> files_;
};

}  // namespace engine
