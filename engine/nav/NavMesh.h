// A navigation mesh: the walkable surface of some geometry for an upright agent of one size,
// built by Recast, with Detour's queries (paths, nearest points, walkability rays).
// Positions are world positions of the agent's feet.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Vector3.h"

namespace engine {

struct NavMeshGeometry;

struct NavMeshBuildSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentClimb = 0.4f;      // highest step walked up or down
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.15f;       // voxel width; smaller is finer and slower
    float cellHeight = 0.05f;  // heights given out are at most this much above the surface
    float minRegionArea = 2.0f;   // square units; smaller islands are dropped
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;  // in cells
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
    std::vector<Vector3> corners;  // from the start to the end, both on the mesh
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    float length() const;
    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

struct NavMeshHit {
    Vector3 position;
    Vector3 normal;     // of the mesh's edge that stopped a ray
    float distance = 0;
    bool hit = false;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Null and `error` when the geometry has no walkable surface, covers more than
    // 4096 x 4096 cells (about 819 m square at the default cell size), or Recast refuses it.
    static std::unique_ptr<NavMesh> Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                          std::string& error);

    // What a mesh is built from, as one number: the geometry (to the millimetre) and the
    // settings. A baked mesh whose fingerprint differs from the scene's is stale.
    static std::uint64_t Fingerprint(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
    std::uint64_t fingerprint() const { return fingerprint_; }

    // The mesh as bytes, to keep beside its scene (this machine's byte order).
    std::vector<unsigned char> Save() const;
    // Null and `error` for bytes that are not a whole mesh of this format.
    static std::unique_ptr<NavMesh> Load(const std::vector<unsigned char>& bytes, std::string& error);

    // The point of the mesh nearest to `position` within `maxDistance` (along each axis).
    bool SamplePosition(Vector3 position, float maxDistance, Vector3& nearest) const;
    // Corners of the shortest walk from `from` to `to`, each first moved onto the mesh.
    // True only for a complete path; a target the start cannot reach gives a partial path
    // (to the nearest reachable point) and false.
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;
    // Walks a straight line over the mesh from `from` towards `to`; true when an edge of the
    // mesh stops it first (`hit` then tells where), or at once when `from` is off the mesh.
    bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const;

    // How far from a position the start and end of a path may be looked for.
    Vector3 searchExtents() const { return searchExtents_; }
    void SetSearchExtents(Vector3 e) { searchExtents_ = e; }

    const NavMeshBuildSettings& settings() const { return settings_; }
    int polygonCount() const;
    Bounds bounds() const { return bounds_; }

    struct Impl;

private:
    NavMesh();
    bool Adopt(const unsigned char* data, int size, std::string& error);
    std::unique_ptr<Impl> impl_;
    std::vector<unsigned char> data_;  // the Detour tile, kept for Save
    std::uint64_t fingerprint_ = 0;
    NavMeshBuildSettings settings_;
    Bounds bounds_;
    Vector3 searchExtents_{1.0f, 2.0f, 1.0f};
};

}  // namespace engine
