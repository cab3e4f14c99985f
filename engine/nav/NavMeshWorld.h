// The navigation mesh of one World, as a WorldSystem. A map asks for it (RequestBuild);
// it is made from the static colliders once the scene has loaded, or at the first query
// if that comes sooner, and dropped when the next scene load begins. A mesh baked beside
// the scene ("scenes/<name>.navmesh") is taken instead of building when it was baked from
// the same colliders and settings; a stale or damaged one is said in the log and built anew.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshWorld final : public WorldSystem {
public:
    explicit NavMeshWorld(World& world) : world_(world) {}

    // `world`'s navigation, made on first use.
    static NavMeshWorld& Of(World& world);
    // The current world's navigation if it has any.
    static NavMeshWorld* Find();

    NavMeshBuildSettings settings;
    int layerMask = ~0;  // layers whose colliders make the ground and the walls

    // Builds from the static colliders at the end of the scene load under way, or at the
    // first query.
    void RequestBuild() { requested_ = true; }
    // Makes the mesh now; false (and an error in the log) when nothing walkable was found.
    bool BuildNow();
    // Where the active scene's baked mesh lives; empty without a scene or an asset folder.
    std::string BakedPath() const;
    // Whether the current mesh came from the baked file.
    bool fromBake() const { return fromBake_; }
    void Clear();

    // The current mesh, built first if one was asked for; null for a map without one.
    const NavMesh* mesh();
    // Grows by one each time the mesh is built or dropped, so agents know to plan again.
    std::uint64_t generation() const { return generation_; }
    // Wall-clock time the last build (or bake load) took, for the benchmark.
    double lastBuildMilliseconds() const { return lastBuildMs_; }
    const std::string& lastError() const { return lastError_; }

    // The longest time any agent of this world went without progress while it had a path
    // (see NavMeshAgent), kept when agents are destroyed.
    float longestStuckSeconds() const { return longestStuck_; }
    void NoteStuck(float seconds) {
        if (seconds > longestStuck_) longestStuck_ = seconds;
    }
    void ResetStuckRecord() { longestStuck_ = 0; }

    void OnSceneUnloading() override { Clear(); }
    void OnSceneLoaded(const std::string& name) override;

private:
    World& world_;
    std::unique_ptr<NavMesh> mesh_;
    bool requested_ = false;
    bool fromBake_ = false;
    std::uint64_t generation_ = 0;
    double lastBuildMs_ = 0;
    std::string lastError_;
    float longestStuck_ = 0;
};

}  // namespace engine
