// Ray casts, sphere casts and sphere overlaps with layer masks and the trigger choice.
#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_internal {

namespace {

// A body's children are told apart only per hit, so the broadphase lets every body through.
bool CoarseAccept(const WorldImpl& w, const btBroadphaseProxy* proxy, const QueryFilter& f) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Lets a query leave out one object, such as the one it starts from.
    if (o == f.skip) return false;
    const ObjectInfo* info = InfoOf(o);
    if (!info) return false;
    // An object with a single collider is decided here, before any costly shape test. A body has
    // no collider in its info, so it passes and addSingleResult filters its parts.
    return !info->collider || w.Accepts(info->collider, f);
}

// The collider of a hit and, for a triangle surface, the triangle.
ColliderEntry* HitCollider(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* shapeInfo, int& triangle) {
    const ObjectInfo* info = InfoOf(o);
    // -1 means the hit has no triangle. It is set before any return, so callers can read it even
    // when no collider is found.
    triangle = -1;
    if (!info) return nullptr;
    if (info->collider) {
        // Only a triangle surface has a meaningful triangle number; for other shapes the slot is
        // left unread.
        if (shapeInfo && info->collider->built.concave) triangle = shapeInfo->m_triangleIndex;
        return info->collider;
    }
    // Bullet reports a compound's child index in the triangle slot.
    return ColliderOf(info, shapeInfo ? shapeInfo->m_triangleIndex : -1);
}

// Works in two ways: without `every` it keeps the nearest accepted hit, with it one hit for each
// collider along the whole ray.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const WorldImpl& w, const QueryFilter& f, Vector3 from, Vector3 dir, float length,
                std::vector<RaycastHit>* all)
        : world(w), filter(f), origin(from), direction(dir), distance(length), every(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return CoarseAccept(world, proxy, filter); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int triangle = -1;
        ColliderEntry* e = HitCollider(r.m_collisionObject, r.m_localShapeInfo, triangle);
        // Returning the unchanged fraction leaves the ray at its present length, so a rejected
        // collider does not hide those behind it.
        if (!e || !world.Accepts(e, filter)) return m_closestHitFraction;
        // The basis turns a local normal into world space. It is a pure rotation, so the
        // translation must stay out.
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        // The fraction runs from 0 at the origin to 1 at the end: 0.25 on a ray of length 20 is a
        // distance of 5. That is a world distance only if `direction` has length 1.
        hit.distance = r.m_hitFraction * distance;
        hit.point = origin + direction * hit.distance;
        hit.normal = FromBt(n).normalized();
        hit.collider = e->collider;
        hit.triangleIndex = triangle;
        if (every) {
            // One hit per collider: the nearest.
            auto same = std::find_if(every->begin(), every->end(), [&](const RaycastHit& h) { return h.collider == hit.collider; });
            if (same == every->end()) every->push_back(hit);
            else if (hit.distance < same->distance) *same = hit;
            // The fraction is not lowered here, otherwise Bullet would cut the ray at the first
            // hit and miss colliders further away.
            return m_closestHitFraction;
        }
        // The first accepted hit is taken whatever its fraction. Later ones must be strictly
        // nearer, so on a tie the earlier one stays.
        if (r.m_hitFraction >= m_closestHitFraction && found) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = hit;
        found = true;
        // Shortens the rest of the search to this hit.
        return r.m_hitFraction;
    }

    const WorldImpl& world;
    // A reference to the caller's filter, so the callback must not outlive the query call.
    const QueryFilter& filter;
    Vector3 origin, direction;
    float distance;
    std::vector<RaycastHit>* every;
    RaycastHit best;
    bool found = false;
};

// Keeps the nearest accepted hit of a moving shape, with the same filtering by collider as the ray
// version.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const WorldImpl& w, const QueryFilter& f, float length) : world(w), filter(f), distance(length) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return CoarseAccept(world, proxy, filter); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction <= 0) return m_closestHitFraction;  // overlapping at the start: not reported
        // Cheap test first: a hit that is no nearer needs no collider lookup.
        if (found && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        int triangle = -1;
        ColliderEntry* e = HitCollider(r.m_hitCollisionObject, r.m_localShapeInfo, triangle);
        if (!e || !world.Accepts(e, filter)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_closestHitFraction = r.m_hitFraction;
        // This is how far the centre travels, not how far away the point is. A sphere of radius
        // 0.5 swept 10 towards a wall 4 ahead stops at fraction 0.35, so the distance is 3.5.
        best.distance = r.m_hitFraction * distance;
        // Used without a transform: despite the member's name, Bullet gives the point of a sweep
        // in world space.
        best.point = FromBt(r.m_hitPointLocal);
        best.normal = FromBt(n).normalized();
        best.collider = e->collider;
        best.triangleIndex = triangle;
        found = true;
        return r.m_hitFraction;
    }

    const WorldImpl& world;
    const QueryFilter& filter;
    float distance;
    RaycastHit best;
    bool found = false;
};

// Collects the colliders that touch the probe, each once, in the order Bullet finds them.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const WorldImpl& w, const QueryFilter& f, const btCollisionObject* probe, std::vector<Collider*>& o)
        : world(w), filter(f), self(probe), out(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return CoarseAccept(world, proxy, filter); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;  // close but not touching
        // Bullet may put the probe on either side, so the other object and its child index must be
        // taken from the same, opposite side.
        const bool firstIsProbe = w0->getCollisionObject() == self;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        const ObjectInfo* info = InfoOf(other);
        ColliderEntry* e = info && info->collider ? info->collider : ColliderOf(info, firstIsProbe ? index1 : index0);
        if (!e || !world.Accepts(e, filter)) return 0;
        // One collider can give many contact points. The search also covers what the caller
        // already had in `out`.
        if (std::find(out.begin(), out.end(), e->collider) == out.end()) out.push_back(e->collider);
        return 0;
    }

    const WorldImpl& world;
    const QueryFilter& filter;
    const btCollisionObject* self;
    std::vector<Collider*>& out;
};

}  // namespace

bool WorldImpl::Accepts(const ColliderEntry* e, const QueryFilter& f) const {
    // Bit n of the mask admits layer n: mask 5 (binary 101) admits layers 0 and 2 but not 1. The
    // `& 31` keeps the shift within the mask's 32 bits. Triggers also need the filter's consent.
    return ((f.mask >> static_cast<unsigned>(e->layer & 31)) & 1u) && (f.triggers || !e->trigger);
}

// `hit` may be null when only the yes or no matters, and it is left untouched on a miss.
bool WorldImpl::Raycast(Vector3 origin, Vector3 direction, float distance, const QueryFilter& f, RaycastHit* hit) {
    const Vector3 to = origin + direction * distance;
    RayCallback cb(*this, f, origin, direction, distance, nullptr);
    dynamics_->rayTest(ToBt(origin), ToBt(to), cb);
    if (cb.found && hit) *hit = cb.best;
    return cb.found;
}

// Hits are added to `out` without clearing it. Earlier entries take part in the search for
// duplicates and in the sort, so pass an empty vector to get this ray's hits alone.
void WorldImpl::RaycastAll(Vector3 origin, Vector3 direction, float distance, const QueryFilter& f,
                           std::vector<RaycastHit>& out) {
    const Vector3 to = origin + direction * distance;
    RayCallback cb(*this, f, origin, direction, distance, &out);
    dynamics_->rayTest(ToBt(origin), ToBt(to), cb);
    // Bullet visits objects in no order of distance, so sorting has to wait until all hits are in.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// Follows the sphere's centre from `origin`. Colliders it already overlaps there are left out;
// OverlapSphere finds those.
bool WorldImpl::SphereCast(Vector3 origin, float radius, Vector3 direction, float distance, const QueryFilter& f,
                           RaycastHit* hit) {
    btSphereShape sphere(radius);
    SweepCallback cb(*this, f, distance);
    dynamics_->convexSweepTest(&sphere, MakeTransform(origin), MakeTransform(origin + direction * distance), cb);
    if (cb.found && hit) *hit = cb.best;
    return cb.found;
}

void WorldImpl::OverlapSphere(Vector3 center, float radius, const QueryFilter& f, std::vector<Collider*>& out) {
    btSphereShape sphere(radius);
    // The probe is never added to the world, so other queries and the simulation do not see it. It
    // and its shape need to live only until contactTest returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(MakeTransform(center));
    OverlapCallback cb(*this, f, &probe, out);
    dynamics_->contactTest(&probe, cb);
}

}  // namespace engine::physics_internal
