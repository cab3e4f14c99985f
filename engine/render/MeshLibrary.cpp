/*
 * Hands out shared meshes from two caches kept per world, one by shape and one by asset id.
 * Callers asking for the same key get the same object, so a change to its vertices shows for all
 * of them.
 */
#include "engine/render/MeshLibrary.h"

#include <fstream>
#include <sstream>

#include "engine/core/DataLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ObjMeshReader.h"

namespace engine {

namespace {
WorldLocal<MeshLibrary> library{};
}  // namespace

MeshLibrary& MeshLibrary::Get() { return library.get(); }

std::shared_ptr<Mesh> MeshLibrary::Primitive(PrimitiveType type) {
    auto& slot = primitives_[type];
    if (!slot) slot = PrimitiveMeshes::Create(type);
    return slot;
}

std::shared_ptr<Mesh> MeshLibrary::Load(const std::string& assetId) {
    if (auto it = files_.find(assetId); it != files_.end()) return it->second;
    // The empty entry goes in before any check, so each failure below leaves a null that later
    // calls return without reading or logging again. The reference stays valid because map entries
    // do not move.
    std::shared_ptr<Mesh>& slot = files_[assetId];
    if (!IsSafeAssetName(assetId) || !assetId.ends_with(".obj")) {
        Log::Error("mesh \"", assetId, "\": not an .obj file under assets/");
        return nullptr;
    }
    std::string path = World::Current()->AssetPath(assetId);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("mesh \"", assetId, "\": cannot be read");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    slot = ObjMeshReader::Parse(text.str(), error);
    if (!slot) Log::Error("mesh \"", assetId, "\": ", error);
    else slot->name = assetId;
    return slot;
}

}  // namespace engine
