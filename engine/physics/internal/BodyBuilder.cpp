// A body's Bullet side: which colliders make its shape, where its centre of mass lies,
// its mass, damping, constraints and gravity.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_internal {

namespace {

// Cleans the values that Bullet will receive: a NaN or infinite mass becomes 1, and a negative one
// becomes 1e-6. RefreshBody compares this cleaned copy, so a NaN mass does not look like a change
// on every call.
BodySettings ReadSettings(const Rigidbody& rb) {
    BodySettings s;
    s.mass = std::isfinite(rb.mass) ? std::max(rb.mass, 1e-6f) : 1.0f;
    s.drag = std::isfinite(rb.drag) ? std::max(rb.drag, 0.0f) : 0.0f;
    s.angularDrag = std::isfinite(rb.angularDrag) ? std::max(rb.angularDrag, 0.0f) : 0.0f;
    s.useGravity = rb.useGravity;
    s.isKinematic = rb.isKinematic;
    s.constraints = rb.constraints;
    s.automaticCenterOfMass = rb.automaticCenterOfMass;
    s.centerOfMass = rb.centerOfMass;
    s.detection = rb.collisionDetectionMode;
    return s;
}

// Damping per second as Bullet wants it: it scales velocity by (1 - d) ^ dt each step.
float Damping(float perSecond) { return std::clamp(1.0f - std::exp(-perSecond), 0.0f, 1.0f); }

// The quaternions q and -q are the same rotation, so only the size of w is compared with 1.
bool IsIdentity(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return t.getOrigin().length2() < 1e-10f && std::fabs(std::fabs(q.w()) - 1.0f) < 1e-6f;
}

btVector3 Factor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return btVector3(HasAny(c, x) ? 0.0f : 1.0f, HasAny(c, y) ? 0.0f : 1.0f, HasAny(c, z) ? 0.0f : 1.0f);
}

}  // namespace

// Bullet puts a body's origin at its centre of mass, so the scaled and rotated offset is added.
// With position (10, 0, 0), no rotation, scale 2 and com (0, 1, 0), the origin is (10, 2, 0).
btTransform WorldImpl::BodyFrame(const BodyEntry& b, const Pose& p) {
    return MakeTransform(p.position + p.rotation * Vector3::Scale(b.scale, b.com), p.rotation);
}

// Undoes BodyFrame with the scale stored by the last rebuild, not the transform's present one, so
// both directions use the same offset.
Pose WorldImpl::ObjectPoseOf(const BodyEntry& b) const {
    const btTransform& t = b.body->getWorldTransform();
    const Quaternion q = FromBt(t.getRotation());
    return Pose{FromBt(t.getOrigin()) - q * Vector3::Scale(b.scale, b.com), q};
}

// Compares the settings only; a changed collider or scale does not trigger a rebuild here.
void WorldImpl::RefreshBody(BodyEntry& b) {
    if (!(ReadSettings(*b.rb) == b.applied)) RebuildBody(b);
}

void WorldImpl::UpdateFollowers(BodyEntry& b) {
    if (b.followers == 0) return;
    const btTransform& frame = b.body->getWorldTransform();
    for (ColliderEntry* e : b.colliders) {
        if (!e->object) continue;
        e->object->setWorldTransform(frame * e->local);
        // Moving the object does not move its broadphase box, so without this its pairs would be
        // sought at the old place.
        dynamics_->updateSingleAabb(e->object.get());
    }
}

// Takes the body out of the world, recomputes its shape, centre of mass and mass, then adds it
// again with its velocity kept. The btRigidBody itself is created once and reused. Shape frames
// depend on the centre of mass, so the order of the steps matters.
void WorldImpl::RebuildBody(BodyEntry& b) {
    Rigidbody* rb = b.rb;
    const BodySettings s = ReadSettings(*rb);
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    if (b.body) {
        linear = b.body->getLinearVelocity();
        angular = b.body->getAngularVelocity();
    }
    if (b.inWorld) dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;

    // Triggers and triangle surfaces ride along as objects of their own; the rest is the body's shape.
    b.solids.clear();
    for (ColliderEntry* e : b.colliders) {
        if (!e->built.shape) {
            RemoveOwnObject(*e);
            continue;
        }
        if (e->trigger || e->built.concave) {
            if (e->built.concave && !s.isKinematic && !e->warnedConcave) {
                e->warnedConcave = true;
                Log::Warning("mesh collider on \"", e->collider->gameObject()->name,
                             "\" is not convex: it moves with its dynamic body but does not collide as part of it");
            }
            continue;
        }
        // A solid lives inside the body's shape; keeping its own object too would put it in the
        // world twice.
        RemoveOwnObject(*e);
        b.solids.push_back(e);
    }

    const Transform* t = rb->transform();
    const Pose objectPose = PoseOf(t);
    b.scale = t->lossyScale();
    // Averages the collider origins by volume in world space, then converts to local. Volumes 1 at
    // x = 0 and 3 at x = 4 give 12 / 4 = 3. Without any volume the object's origin serves, which
    // also avoids dividing by zero.
    if (s.automaticCenterOfMass) {
        Vector3 sum;
        float volume = 0;
        for (ColliderEntry* e : b.solids) {
            const btTransform f = ColliderFrame(*e);
            sum += FromBt(f.getOrigin()) * e->built.volume;
            volume += e->built.volume;
        }
        b.com = volume > 0 ? t->InverseTransformPoint(sum / volume) : Vector3::zero();
    } else {
        b.com = s.centerOfMass;
    }
    const btTransform frame = BodyFrame(b, objectPose);
    const btTransform toLocal = frame.inverse();
    // Followers need this as well as solids: each local frame is relative to the centre of mass
    // and changes whenever that moves.
    for (ColliderEntry* e : b.colliders) {
        e->local = toLocal * ColliderFrame(*e);
        e->pose = RelativePose(e->collider->transform(), t);
    }

    // A lone collider centred on the body needs no compound around it. Any offset or rotation
    // needs one, since a body's shape has no local frame of its own.
    b.direct = b.solids.size() == 1 && IsIdentity(b.solids[0]->local);
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);  // Bullet may point at it until the switch below
    if (b.direct) {
        shape = b.solids[0]->built.shape;
        b.solids[0]->child = 0;
    } else if (b.solids.empty()) {
        // A Bullet body needs a shape even without solids, so an empty compound stands in and is
        // kept for later rebuilds.
        if (!b.empty) b.empty = std::make_unique<btCompoundShape>(false, 0);
        shape = b.empty.get();
    } else {
        b.compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, static_cast<int>(b.solids.size()));
        for (std::size_t i = 0; i < b.solids.size(); ++i) {
            b.compound->addChildShape(b.solids[i]->local, b.solids[i]->built.shape);
            b.solids[i]->child = static_cast<int>(i);
        }
        shape = b.compound.get();
    }

    // Bullet treats mass 0 as immovable by forces, which is what a kinematic body needs.
    const float mass = s.isKinematic ? 0.0f : s.mass;
    btVector3 inertia(0, 0, 0);
    if (!s.isKinematic) {
        shape->calculateLocalInertia(mass, inertia);
        // Bullet turns a zero inertia into a zero inverse, which would stop the body from ever
        // rotating. A mass of 2 gets 0.2 per axis.
        if (inertia.length2() < 1e-12f) inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a body with no colliders
    }
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(info);
        // The body keeps a raw pointer into the entry, so the entry must stay at its address while
        // the body exists.
        b.body->setUserPointer(&b.info);
    } else {
        b.body->setCollisionShape(shape);
    }
    btRigidBody& body = *b.body;
    body.setMassProps(mass, inertia);
    // Must follow setMassProps, which marks a massless body as static; a kinematic body has to
    // carry the kinematic flag instead.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (s.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setDamping(Damping(s.drag), Damping(s.angularDrag));
    using C = RigidbodyConstraints;
    body.setLinearFactor(Factor(s.constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
    body.setAngularFactor(Factor(s.constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
    if (s.useGravity && !s.isKinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(settings_.gravity));
    } else {
        // Without this flag, addRigidBody below would give a dynamic body the world's gravity
        // again.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // Bullet holds one friction and one restitution per body, so the solids are averaged: 0.4 and
    // 0.8 give 0.6.
    float friction = 0.6f, restitution = 0;
    if (!b.solids.empty()) {
        friction = restitution = 0;
        for (ColliderEntry* e : b.solids) {
            friction += e->friction;
            restitution += e->bounciness;
        }
        friction /= static_cast<float>(b.solids.size());
        restitution /= static_cast<float>(b.solids.size());
    }
    body.setFriction(friction);
    body.setRestitution(restitution);
    // Bullet sweeps a sphere only when a step's motion exceeds the threshold. Bounds of 1 x 0.2 x
    // 1 give a threshold of 0.1 and a radius of 0.08. The 0.01 floor keeps the threshold above 0,
    // which would switch the sweep off.
    if (s.detection == CollisionDetectionMode::Continuous && !s.isKinematic && !b.solids.empty()) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 e = hi - lo;
        const float smallest = std::max(std::min({e.x(), e.y(), e.z()}), 0.01f);
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        body.setCcdMotionThreshold(0);
    }
    body.setWorldTransform(frame);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
    // setting both keeps the rebuild from counting as motion.
    body.setInterpolationWorldTransform(frame);
    if (s.isKinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // The factors drop velocity along frozen axes: (3, 2, 0) with Y frozen becomes (3, 0, 0).
        body.setLinearVelocity(linear * body.getLinearFactor());
        body.setAngularVelocity(angular * body.getAngularFactor());
    }
    // Set before the body is added, because CollisionFilter reads the layer when it judges new
    // pairs.
    b.info.layer = rb->gameObject()->layer();
    dynamics_->addRigidBody(&body, s.isKinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter,
                            btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    // Waking keeps contact pairs alive: a sleeping pair would lose its manifold and never find it again.
    body.activate(true);
    b.applied = s;
    b.written = objectPose;
    oldCompound.reset();

    // Existing follower objects are kept and only missing ones are made. UpdateFollowers comes
    // last because it needs the count, the local frames and the body's new transform.
    b.followers = 0;
    for (ColliderEntry* e : b.colliders) {
        if (!e->built.shape || (!e->trigger && !e->built.concave)) continue;
        if (!e->object) MakeOwnObject(*e, ObjectKind::Follower);
        e->info.body = &b;
        ++b.followers;
    }
    UpdateFollowers(b);
}

// For a body this is the linear velocity plus the spin's share at the point: turning at 2 about Z,
// a point 1 along X adds (0, 2, 0). It reads the velocities saved in the entry, not the body's
// current ones. A collider with neither controller nor body yields zero.
Vector3 WorldImpl::VelocityAt(const ColliderEntry* e, const btVector3& point) const {
    if (e->controller) return e->controller->velocity;
    const BodyEntry* b = e->body;
    if (!b || !b->body) return Vector3::zero();
    const btVector3 r = point - b->body->getWorldTransform().getOrigin();
    return FromBt(b->preLinear + b->preAngular.cross(r));
}

}  // namespace engine::physics_internal
