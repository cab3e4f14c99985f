// Queries and settings of the current world's physics. Queries see colliders where the
// last fixed step (or Physics::SyncTransforms) put them; moving colliders and bodies are
// where their transforms were then. Triggers are ignored unless a query asks with
// QueryTriggerInteraction::Collide. A ray that starts inside a collider does not hit it.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsEnums.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
public:
    static constexpr std::uint32_t IgnoreRaycastLayer = 1u << 2;
    static constexpr std::uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr std::uint32_t AllLayers = ~0u;
    static constexpr float Infinity = Mathf::Infinity;
    // Longest cast; longer (and infinite) distances are cut to this.
    static constexpr float MaxCastDistance = 10000.0f;

    static Vector3 gravity();
    static void SetGravity(Vector3 g);

    // Nearest hit along the ray.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        LayerMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        LayerMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        LayerMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every collider along the ray, once each, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                              LayerMask layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              LayerMask layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Nearest hit on the segment from start to end.
    static bool Linecast(Vector3 start, Vector3 end, LayerMask layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // A sphere swept along the ray; colliders it overlaps at the start are not reported.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, LayerMask layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Infinity,
                           LayerMask layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every collider touching or inside the sphere, once each.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, LayerMask layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool CheckSphere(Vector3 position, float radius, LayerMask layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // The layer collision matrix of this world (all pairs collide at first).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Two colliders that never touch each other (for a body: all its solid colliders).
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(Collider* a, Collider* b);

    // Brings every transform and field change into the simulation now.
    static void SyncTransforms();
};

}  // namespace engine
