// One fixed step: field and transform changes go into Bullet, Bullet steps, dynamic
// bodies write their transforms, then the contact calls are made.
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_internal {

// Contacts are gathered from Bullet before any contact call is made, and those calls come after
// the write-back, so they see the transforms of this step.
void WorldImpl::Step(float dt) {
    SyncAll();
    // Zero substeps makes Bullet advance once by exactly dt, without saving up time or
    // interpolating between steps.
    dynamics_->stepSimulation(dt, 0);
    for (std::size_t i = 0; i < bodies_.size(); ++i) WriteBack(*bodies_[i]);
    contacts_.Gather(*dispatcher_);
    contacts_.Deliver();
}

// Bodies go first, since followers are placed from their body's Bullet frame, which must be
// current when a collider's local frame is applied to it.
void WorldImpl::SyncAll() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
    for (std::size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
}

void WorldImpl::SyncBody(BodyEntry& b) {
    RefreshBody(b);
    const Transform* t = b.rb->transform();
    if (!(t->lossyScale() == b.scale)) RebuildBody(b);
    // Taken only after the refresh and the rebuild for a changed scale, so that it refers to the
    // body as they left it.
    btRigidBody& body = *b.body;
    if (const int layer = b.rb->gameObject()->layer(); layer != b.info.layer) {
        b.info.layer = layer;
        Readd(&body);
    }
    // b.written is the last pose that the transform and Bullet agreed on, so any difference means
    // that code has moved the object since.
    Pose pose = PoseOf(t);
    if (b.applied.isKinematic) {
        if (b.hasTargetPosition) pose.position = b.targetPosition;
        if (b.hasTargetRotation) pose.rotation = b.targetRotation;
        // A target has to be applied even when it equals the written pose. Going from x = 1.0 to
        // 1.1 with a dt of 0.02 gives the body a velocity of 5. With a target, b.written waits for
        // WriteBack, because the transform has not moved yet.
        if (!(pose == b.written) || b.hasTargetPosition || b.hasTargetRotation) {
            // Only the world transform: Bullet reads the motion from the previous one as the body's velocity.
            body.setWorldTransform(BodyFrame(b, pose));
            body.activate();
            UpdateFollowers(b);
            if (!b.hasTargetPosition && !b.hasTargetRotation) b.written = pose;
        }
    } else if (!(pose == b.written)) {
        // Moved by code: a teleport that keeps the velocity.
        const btTransform frame = BodyFrame(b, pose);
        body.setWorldTransform(frame);
        body.setInterpolationWorldTransform(frame);
        body.activate();
        b.written = pose;
        UpdateFollowers(b);
    }
    // Kept from before the step, because solving contacts changes the velocities.
    b.preLinear = body.getLinearVelocity();
    b.preAngular = body.getAngularVelocity();
}

void WorldImpl::SyncCollider(ColliderEntry& e) {
    Collider* c = e.collider;
    const Transform* t = c->transform();
    // The stored copies are compared with the live fields, so components can be edited freely
    // without telling the physics world.
    if (!(c->Describe() == e.desc) || !(t->lossyScale() == e.scale) || (c->isTrigger && !e.controller) != e.trigger ||
        c->friction != e.friction || c->bounciness != e.bounciness) {
        RebuildColliderShape(e);
    }
    if (const int layer = c->gameObject()->layer(); layer != e.layer) {
        e.layer = layer;
        e.info.layer = layer;
        if (e.object) Readd(e.object.get());
    }
    if (t->parent() != e.parent && !e.controller) {
        // Moved in the hierarchy: it may belong to another body now.
        e.parent = t->parent();
        if (NearestBody(c, nullptr) != e.body) {
            // Place builds everything from the current transforms, so nothing is left to sync
            // afterwards. When the nearest body is unchanged, the checks below still run, as the
            // collider may have moved relative to it.
            Detach(e);
            Place(e);
            return;
        }
    }
    if (e.controller) {
        const Vector3 center = ControllerCenter(*e.controller);
        if (!(center == e.pose.position) && e.object) {
            e.object->setWorldTransform(MakeTransform(center));
            dynamics_->updateSingleAabb(e.object.get());
            e.pose.position = center;
        }
        return;
    }
    if (!e.body) {
        const Pose pose = PoseOf(t);
        if (!(pose == e.pose) && e.object) {
            e.object->setWorldTransform(ColliderFrame(e));
            // A static object sleeps and forced box updates are off, so Bullet would keep the box
            // at the old place without this call.
            dynamics_->updateSingleAabb(e.object.get());
            e.pose = pose;
        }
        return;
    }
    // Part of a body: only a collider on a child object can move against it.
    BodyEntry& b = *e.body;
    const Transform* bt = b.rb->transform();
    if (t == bt) return;
    // For a collider in a body, e.pose holds the pose relative to that body, not a world pose as
    // for a static one.
    const Pose relative = RelativePose(t, bt);
    if (relative == e.pose) return;
    e.pose = relative;
    // The shape's frame as seen from the body: with the body frame at x = 10 and the shape at x =
    // 12, both unrotated, the local x is 2.
    e.local = BodyFrame(b, PoseOf(bt)).inverse() * ColliderFrame(e);
    if (e.object) {
        UpdateFollowers(b);
    } else if (b.direct || !b.compound) {
        // Without a compound there is no child transform to change, so the body's shape has to be
        // built again. A compound only needs the one child moved.
        RebuildBody(b);
    } else {
        b.compound->updateChildTransform(e.child, e.local);
        b.body->activate();
    }
}

void WorldImpl::WriteBack(BodyEntry& b) {
    if (!b.inWorld) return;
    Transform* t = b.rb->transform();
    if (b.applied.isKinematic) {
        // Without a target the transform is the source of a kinematic body's pose, so there is
        // nothing to write back.
        if (!b.hasTargetPosition && !b.hasTargetRotation) return;
        if (b.hasTargetPosition) t->SetPosition(b.targetPosition);
        if (b.hasTargetRotation) t->SetRotation(b.targetRotation);
        // A target lasts for one step; after that the transform holds its pose.
        b.hasTargetPosition = b.hasTargetRotation = false;
        b.written = PoseOf(t);
        return;
    }
    // A sleeping body has not moved, so its transform is left untouched.
    if (!b.body->isActive()) return;
    const Pose p = ObjectPoseOf(b);
    t->SetPositionAndRotation(p.position, p.rotation);
    // Read back from the transform, because passing through the parents can round the values.
    // Storing p itself could make the next SyncBody take that rounding for a teleport.
    b.written = PoseOf(t);
    UpdateFollowers(b);
}

}  // namespace engine::physics_internal
