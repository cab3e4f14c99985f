/*
 * Turns the calls on a rigid body into operations on the Bullet body behind entry_. Nearly all of
 * them start with Entry(), which applies pending field changes and gives null while the component
 * is outside the physics world; reads then fall back to zero or the transform, and writes do
 * nothing. Velocities and forces are also dropped for kinematic bodies, which store a target pose
 * instead. Enabling and disabling the component add the body to the world and remove it.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

using physics_internal::BodyEntry;
using physics_internal::FromBt;
using physics_internal::ToBt;

std::vector<std::pair<std::string, int>> RigidbodyConstraintNames() {
    static constexpr const char* bits[] = {"FreezePositionX", "FreezePositionY", "FreezePositionZ",
                                 "FreezeRotationX", "FreezeRotationY", "FreezeRotationZ"};
    // The groups come first, and their values occur again below: 14 is also
    // FreezePositionX|FreezePositionY|FreezePositionZ.
    std::vector<std::pair<std::string, int>> names = {
        {"None", 0}, {"FreezePosition", 14}, {"FreezeRotation", 112}, {"FreezeAll", 126}};
    for (int combo = 1; combo < 64; ++combo) {
        std::string name;
        for (int b = 0; b < 6; ++b)
            if (combo & (1 << b)) name += (name.empty() ? "" : "|") + std::string(bits[b]);
        // The enum's flags start at bit 1, hence the shift: combo 5 has bits 0 and 2, so it is
        // FreezePositionX|FreezePositionZ with value 10 (2 + 8).
        names.emplace_back(name, combo << 1);
    }
    return names;
}

ENGINE_REGISTER(Rigidbody) {
    t.Field("mass", &Rigidbody::mass).Range(1e-6, 1e9);
    t.Field("drag", &Rigidbody::drag).Range(0, 1e6);
    t.Field("angularDrag", &Rigidbody::angularDrag).Range(0, 1e6);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("constraints", &Rigidbody::constraints);
    t.Field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass);
    t.Field("centerOfMass", &Rigidbody::centerOfMass);
    t.Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
    t.Method("Sleep", &Rigidbody::Sleep);
    t.Method("WakeUp", &Rigidbody::WakeUp);
}

// Looks the system up with GetSystem, not Of, so that destroying a body cannot create a physics
// world.
Rigidbody::~Rigidbody() {
    if (entry_)
        if (PhysicsWorld* pw = gameObject()->world().GetSystem<PhysicsWorld>()) pw->impl().RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(world()).impl().AddBody(this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* pw = world().GetSystem<PhysicsWorld>()) pw->impl().RemoveBody(this);
}

// Refreshing first means a field set just before a call already counts: after mass = 5, an
// Acceleration push is scaled by 5. A non-null entry_ requires that the world still has its
// PhysicsWorld.
BodyEntry* Rigidbody::Entry() const {
    if (!entry_) return nullptr;
    world().GetSystem<PhysicsWorld>()->impl().RefreshBody(*entry_);
    return entry_;
}

Vector3 Rigidbody::velocity() const {
    BodyEntry* e = Entry();
    return e ? FromBt(e->body->getLinearVelocity()) : Vector3::zero();
}

void Rigidbody::SetVelocity(Vector3 v) {
    BodyEntry* e = Entry();
    if (!e || e->kinematic()) return;
    // Bullet stores a set velocity as given, without its per-axis factor. The product keeps motion
    // off axes whose factor is 0.
    e->body->setLinearVelocity(ToBt(v) * e->body->getLinearFactor());
    // A sleeping body would not move with its new velocity until something else woke it.
    e->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    BodyEntry* e = Entry();
    return e ? FromBt(e->body->getAngularVelocity()) : Vector3::zero();
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    BodyEntry* e = Entry();
    if (!e || e->kinematic()) return;
    e->body->setAngularVelocity(ToBt(w) * e->body->getAngularFactor());
    e->body->activate(true);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Changes only the rotation bits, so frozen positions stay frozen. The body itself learns of
    // it at the next refresh.
    constraints = freeze ? (constraints | RigidbodyConstraints::FreezeRotation)
                         : (constraints & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    centerOfMass = local;
    automaticCenterOfMass = false;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    BodyEntry* e = Entry();
    // The origin of a Bullet body is its centre of mass, not the origin of the object.
    return e ? FromBt(e->body->getWorldTransform().getOrigin()) : transform()->position();
}

Vector3 Rigidbody::position() const {
    BodyEntry* e = Entry();
    // For the same reason the object's position cannot be read from the body directly and comes
    // from ObjectPoseOf.
    return e ? world().GetSystem<PhysicsWorld>()->impl().ObjectPoseOf(*e).position : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    BodyEntry* e = Entry();
    return e ? FromBt(e->body->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::MovePosition(Vector3 p) {
    BodyEntry* e = Entry();
    if (!e) return;
    // The target is only stored here, and a second call before the step replaces it. Position and
    // rotation have separate flags, so either can be set alone.
    if (e->kinematic()) {
        e->hasTargetPosition = true;
        e->targetPosition = p;
        return;
    }
    transform()->SetPosition(p);
}

void Rigidbody::MoveRotation(Quaternion q) {
    BodyEntry* e = Entry();
    if (!e) return;
    if (e->kinematic()) {
        e->hasTargetRotation = true;
        e->targetRotation = q.normalized();
        return;
    }
    transform()->SetRotation(q);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    BodyEntry* e = Entry();
    if (!e || e->kinematic()) return;
    btRigidBody& b = *e->body;
    b.activate(true);
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        // Bullet divides forces by mass, so multiplying first cancels it: acceleration 3 at mass 4
        // is force 12, which yields 3 again.
        case ForceMode::Acceleration: b.applyCentralForce(f * e->applied.mass); break;
        case ForceMode::Impulse: b.applyCentralImpulse(f); break;
        // Written straight to the velocity, so the factor must be applied by hand; Bullet's force
        // and impulse calls apply it themselves.
        case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor()); break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(transform()->TransformDirection(force), mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    BodyEntry* e = Entry();
    if (!e || e->kinematic()) return;
    btRigidBody& b = *e->body;
    b.activate(true);
    const btVector3 t = ToBt(torque);
    // The world inertia times t: the torque that gives angular acceleration t.
    auto inertiaTimes = [&](const btVector3& v) {
        // Inertia is diagonal only in the body's own frame. The vector is turned into that frame
        // (the transpose undoes the rotation), scaled there and turned back.
        const btMatrix3x3& r = b.getWorldTransform().getBasis();
        btVector3 local = r.transpose() * v;
        const btVector3 inv = b.getInvInertiaDiagLocal();
        // Dividing by the inverse multiplies by the inertia: 3 with inverse 0.5 gives 6. An
        // inverse of 0 marks an axis that cannot turn, and gives 0 instead of a division by zero.
        for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
        return r * local;
    };
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        case ForceMode::Acceleration: b.applyTorque(inertiaTimes(t)); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor()); break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(transform()->TransformDirection(torque), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    BodyEntry* e = Entry();
    if (!e || e->kinematic()) return;
    btRigidBody& b = *e->body;
    b.activate(true);
    // Bullet expects the offset from the centre of mass, in world axes.
    const btVector3 rel = ToBt(position) - b.getWorldTransform().getOrigin();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: b.applyForce(f, rel); break;
        case ForceMode::Acceleration: b.applyForce(f * e->applied.mass, rel); break;
        case ForceMode::Impulse: b.applyImpulse(f, rel); break;
        // An impulse, unlike in AddForce, because an off-centre push must also turn the body. At
        // mass 2 a change of 3 becomes impulse 6, which adds 3 to the linear velocity.
        case ForceMode::VelocityChange: b.applyImpulse(f * e->applied.mass, rel); break;
    }
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier, ForceMode mode) {
    BodyEntry* e = Entry();
    if (!e || e->kinematic()) return;
    const Vector3 com = worldCenterOfMass();
    // The lowered origin tilts only the direction upwards; reach and falloff below still use the
    // real position.
    const Vector3 from = position - Vector3::up() * upwardsModifier;
    Vector3 dir = com - from;
    const float dist = (com - position).magnitude();
    if (radius > 0 && dist > radius) return;
    // With radius 10 and distance 4 the factor is 0.6, so force 500 becomes 300. A radius of 0 or
    // less means no limit and no falloff.
    const float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // A body centred on the origin has no direction to be pushed in, so it goes up.
    dir = dir.sqrMagnitude() > 1e-12f ? dir.normalized() : Vector3::up();
    AddForce(dir * (force * falloff), mode);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    BodyEntry* e = Entry();
    if (!e) return Vector3::zero();
    const btRigidBody& b = *e->body;
    return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getWorldTransform().getOrigin()));
}

void Rigidbody::Sleep() {
    BodyEntry* e = Entry();
    if (!e) return;
    // The velocities are cleared so that a later WakeUp starts from rest.
    e->body->setLinearVelocity(btVector3(0, 0, 0));
    e->body->setAngularVelocity(btVector3(0, 0, 0));
    // Forced, because setActivationState leaves a body alone whose deactivation is disabled.
    e->body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (BodyEntry* e = Entry()) e->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    BodyEntry* e = Entry();
    return e && e->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
