/*
 * Keeps one world's navigation mesh and decides when to make it and from what. A request only sets
 * a flag; OnSceneLoaded or the first mesh() call after it runs BuildNow, which tries the baked
 * file and otherwise builds from the collected geometry. Replacing or dropping the mesh raises the
 * generation, by which users of the mesh can tell that a plan is out of date.
 */
#include "engine/nav/NavMeshWorld.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

NavMeshWorld& NavMeshWorld::Of(World& world) { return world.AddSystem<NavMeshWorld>(world); }

NavMeshWorld* NavMeshWorld::Find() {
    World* w = World::Current();
    return w ? w->GetSystem<NavMeshWorld>() : nullptr;
}

std::string NavMeshWorld::BakedPath() const {
    if (world_.options().assetRoot.empty() || world_.activeSceneName().empty()) return {};
    return world_.AssetPath("scenes/" + world_.activeSceneName() + ".navmesh");
}

namespace {
// The baked mesh if there is a current one; otherwise null, and why in the log.
std::unique_ptr<NavMesh> LoadBaked(World& world, const std::string& path, std::uint64_t fingerprint) {
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as no file instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::unique_ptr<NavMesh> mesh = in.bad() ? nullptr : NavMesh::Load(bytes, error);
    WorldScope scope(world);
    if (!mesh) {
        Log::Warning("baked navigation mesh ", path, " refused (", error.empty() ? "unreadable" : error, "); building it");
        return nullptr;
    }
    if (mesh->fingerprint() != fingerprint) {
        Log::Warning("baked navigation mesh ", path, " is stale (the scene or the settings changed); building it");
        return nullptr;
    }
    return mesh;
}
}  // namespace

bool NavMeshWorld::BuildNow() {
    // Cleared before the work, so a failed build is not repeated at every mesh() call.
    requested_ = false;
    const auto start = std::chrono::steady_clock::now();
    const NavMeshGeometry geometry = NavMeshGeometry::FromStaticColliders(world_, layerMask);
    lastError_.clear();
    mesh_ = geometry.empty() ? nullptr : LoadBaked(world_, BakedPath(), NavMesh::Fingerprint(geometry, settings));
    fromBake_ = mesh_ != nullptr;
    if (!mesh_) mesh_ = NavMesh::Build(geometry, settings, lastError_);
    lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Raised even when the build failed, since the earlier mesh is gone by now.
    ++generation_;
    if (!mesh_) {
        WorldScope scope(world_);
        Log::Error("navigation mesh of \"", world_.activeSceneName(), "\" not built: ", lastError_);
    }
    return mesh_ != nullptr;
}

void NavMeshWorld::Clear() {
    // A request still pending is dropped too, so one made before the scene unloads has to be made
    // again.
    requested_ = false;
    fromBake_ = false;
    if (mesh_) ++generation_;
    mesh_.reset();
}

const NavMesh* NavMeshWorld::mesh() {
    if (requested_) BuildNow();
    return mesh_.get();
}

void NavMeshWorld::OnSceneLoaded(const std::string&) {
    if (requested_) BuildNow();
}

}  // namespace engine
