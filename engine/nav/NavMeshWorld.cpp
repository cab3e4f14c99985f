#include "engine/nav/NavMeshWorld.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

NavMeshWorld& NavMeshWorld::Of(World& world) { return world.AddSystem<NavMeshWorld>(world); }

NavMeshWorld* NavMeshWorld::Find() {
    World* w = World::Current();
    return w ? w->GetSystem<NavMeshWorld>() : nullptr;
}

bool NavMeshWorld::BuildNow() {
    requested_ = false;
    const auto start = std::chrono::steady_clock::now();
    const NavMeshGeometry geometry = NavMeshGeometry::FromStaticColliders(world_, layerMask);
    lastError_.clear();
    mesh_ = NavMesh::Build(geometry, settings, lastError_);
    lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++generation_;
    if (!mesh_) {
        WorldScope scope(world_);
        Log::Error("navigation mesh of \"", world_.activeSceneName(), "\" not built: ", lastError_);
    }
    return mesh_ != nullptr;
}

void NavMeshWorld::Clear() {
    requested_ = false;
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
