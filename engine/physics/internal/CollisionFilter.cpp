/*
 * Answers whether two Bullet objects may form a pair. The broadphase callback unwraps its proxies
 * and hands them to Collide, which reads the ObjectInfo of both and tests motion, kind, body and
 * layers before IgnoredPair walks the colliders behind each side.
 */
#include "engine/physics/internal/CollisionFilter.h"

namespace engine::physics_internal {

namespace {
// A body's object stands for its solids only; followers are objects of their own and arrive with a
// collider set.
template <class F>
void ForEachCollider(const ObjectInfo* info, F&& f) {
    if (info->collider) {
        f(info->collider);
        return;
    }
    if (info->body)
        for (ColliderEntry* c : info->body->solids) f(c);
}
}  // namespace

// One ignored collider pair is enough to part two whole bodies.
bool CollisionFilter::IgnoredPair(const ObjectInfo* a, const ObjectInfo* b) const {
    if (!settings_.anyIgnored()) return false;
    bool ignored = false;
    ForEachCollider(a, [&](ColliderEntry* ca) {
        ForEachCollider(b, [&](ColliderEntry* cb) { ignored = ignored || settings_.Ignored(ca->collider, cb->collider); });
    });
    return ignored;
}

bool CollisionFilter::Collide(const btCollisionObject* a, const btCollisionObject* b) const {
    const ObjectInfo* ia = InfoOf(a);
    const ObjectInfo* ib = InfoOf(b);
    if (!ia || !ib) return true;  // not ours (the benchmark floor, a query object)
    const bool dynamicA = !a->isStaticOrKinematicObject();
    const bool dynamicB = !b->isStaticOrKinematicObject();
    const bool triggerA = !a->hasContactResponse();
    const bool triggerB = !b->hasContactResponse();
    // Nothing moves and nothing reports: two fixed solids, or anything against a static trigger
    // unless the other side moves.
    if (!dynamicA && !dynamicB && !triggerA && !triggerB) return false;
    if (ia->kind == ObjectKind::Static && ib->kind == ObjectKind::Static) return false;
    // RebuildBody gives followers their body, so two triggers on one body do not pair.
    if (ia->body && ia->body == ib->body) return false;  // parts of one body
    if (!settings_.LayersCollide(ia->layer, ib->layer)) return false;
    return !IgnoredPair(ia, ib);
}

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    return Collide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                   static_cast<const btCollisionObject*>(p1->m_clientObject));
}

}  // namespace engine::physics_internal
