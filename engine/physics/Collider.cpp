/*
 * Ties a collider to the physics world while it is enabled and answers questions about its body
 * and bounds. The entry_ pointer is the link: while it is set, answers come from the simulation's
 * own data, otherwise from the object hierarchy or the transform. The RaycastHit accessors at the
 * end build on attachedRigidbody.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

ENGINE_REGISTER(Collider) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("friction", &Collider::friction).Range(0, 10);
    t.Field("bounciness", &Collider::bounciness).Range(0, 1);
}

Collider::~Collider() {
    // Ignore pairs name colliders by address; a later collider at the same address must not inherit them.
    if (PhysicsWorld* pw = gameObject() ? gameObject()->world().GetSystem<PhysicsWorld>() : nullptr) {
        if (entry_) pw->impl().RemoveCollider(this);
        pw->impl().settings().Forget(this);
    }
}

void Collider::OnEnable() { PhysicsWorld::Of(world()).impl().AddCollider(this); }

void Collider::OnDisable() {
    if (PhysicsWorld* pw = world().GetSystem<PhysicsWorld>()) pw->impl().RemoveCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The entry names the body the collider really joined; the search through the parents serves
    // only colliders without an entry.
    if (entry_) return entry_->body ? entry_->body->rb : nullptr;
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    using namespace physics_internal;
    if (!entry_ || !entry_->built.shape) return Bounds(transform()->position(), Vector3::zero());
    btTransform frame;
    // An entry with its own collision object is placed by that alone. Otherwise the body's
    // transform is combined with the local offset: an unrotated body at x 10 and an offset of 2
    // give 12.
    if (entry_->object) frame = entry_->object->getWorldTransform();
    else frame = entry_->body->body->getWorldTransform() * entry_->local;
    btVector3 lo, hi;
    entry_->built.shape->getAabb(frame, lo, hi);
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// Prefers the body's transform, so a hit on a child collider can yield the parent's transform
// while gameObject() still yields the child.
Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    Rigidbody* rb = collider->attachedRigidbody();
    return rb ? rb->transform() : collider->transform();
}

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

}  // namespace engine
