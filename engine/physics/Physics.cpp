/*
 * Static entry points to the physics of the current world: each query checks its arguments, then
 * hands them to WorldImpl with a filter built from the layer mask and trigger choice. Queries
 * reach the world through Impl(), which never creates physics, so without a physics world they
 * find nothing. Gravity and the ignore setters go through PhysicsWorld::Get(), which makes it on
 * first use. The shorter overloads forward to one full version, so the checks live in one place.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

using physics_internal::QueryFilter;
using physics_internal::WorldImpl;

namespace {

WorldImpl* Impl() {
    PhysicsWorld* pw = PhysicsWorld::Find();
    return pw ? &pw->impl() : nullptr;
}

QueryFilter Filter(LayerMask mask, QueryTriggerInteraction triggers) {
    QueryFilter f;
    f.mask = mask.value;
    f.triggers = triggers == QueryTriggerInteraction::Collide;
    return f;
}

// A usable direction and length, or false for a cast that cannot hit anything.
bool Normalize(Vector3& direction, float& distance) {
    if (!(distance > 0)) return false;  // also NaN
    // Infinity, the default distance, becomes 10000 here, which keeps the end point of the cast
    // finite.
    distance = std::min(distance, Physics::MaxCastDistance);
    const float len = direction.magnitude();
    // The negated comparison also refuses a NaN length, and a zero direction leaves before the
    // division below.
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    // Only the direction is scaled: (0, 0, 5) with distance 3 becomes (0, 0, 1) and still reaches
    // 3 units.
    direction = direction / len;
    return true;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Vector3 Physics::gravity() { return PhysicsWorld::Get().impl().settings().gravity; }

void Physics::SetGravity(Vector3 g) { PhysicsWorld::Get().impl().SetGravity(g); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    WorldImpl* w = Impl();
    // Normalize rewrites the by-value parameters, so the call below gets a unit direction and a
    // capped distance. On this early return `hit` is left as the caller passed it.
    if (!w || !Finite(origin) || !Normalize(direction, maxDistance)) return false;
    return w->Raycast(origin, direction, maxDistance, Filter(layerMask, triggers), &hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    WorldImpl* w = Impl();
    if (w && Finite(origin) && Normalize(direction, maxDistance))
        w->RaycastAll(origin, direction, maxDistance, Filter(layerMask, triggers), hits);
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, LayerMask layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Linecast(start, end, ignored, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask layerMask,
                       QueryTriggerInteraction triggers) {
    // Raycast normalizes the difference, so its length has to be passed separately. Equal points
    // give distance 0 and so no hit; of a 12000 unit segment only the first 10000 are tested.
    return Raycast(start, end - start, hit, (end - start).magnitude(), layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         LayerMask layerMask, QueryTriggerInteraction triggers) {
    WorldImpl* w = Impl();
    if (!w || !Finite(origin) || !(radius > 0) || !Normalize(direction, maxDistance)) return false;
    return w->SphereCast(origin, radius, direction, maxDistance, Filter(layerMask, triggers), &hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                         QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    WorldImpl* w = Impl();
    // Too large a radius is refused, not cut as cast distances are: 10001 gives an empty list, and
    // so does NaN.
    if (w && Finite(position) && radius > 0 && radius <= MaxCastDistance)
        w->OverlapSphere(position, radius, Filter(layerMask, triggers), out);
    return out;
}

bool Physics::CheckSphere(Vector3 position, float radius, LayerMask layerMask, QueryTriggerInteraction triggers) {
    // The mask has to be passed on because the defaults differ: CheckSphere leaves out
    // IgnoreRaycastLayer, while OverlapSphere takes all layers.
    return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    WorldImpl& w = PhysicsWorld::Get().impl();
    // The settings store whether layers collide, the opposite of `ignore`, hence the negation.
    // Refiltering is skipped when SetLayersCollide returns false.
    if (w.settings().SetLayersCollide(layer1, layer2, !ignore)) w.RefilterLayers(layer1, layer2);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    WorldImpl* w = Impl();
    // With no physics world nothing has been ignored yet, so false is the right answer without
    // creating one.
    return w && !w->settings().LayersCollide(layer1, layer2);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) return;
    WorldImpl& w = PhysicsWorld::Get().impl();
    if (w.settings().SetIgnored(a, b, ignore)) w.RefilterColliders(a, b);
}

bool Physics::GetIgnoreCollision(Collider* a, Collider* b) {
    WorldImpl* w = Impl();
    return w && w->settings().Ignored(a, b);
}

void Physics::SyncTransforms() {
    if (WorldImpl* w = Impl()) w->SyncAll();
}

}  // namespace engine
