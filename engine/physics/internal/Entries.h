// What the physics world keeps per collider and per body, and what each Bullet collision
// object's user pointer leads to.
#pragma once
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsEnums.h"

namespace engine {
class Collider;
class CharacterController;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::physics_internal {

struct BodyEntry;
struct ColliderEntry;
struct MeshBvh;

enum class ObjectKind {
    Static,      // a collider without a body
    Body,        // a rigid body with its solid colliders
    Follower,    // a trigger or concave collider riding along with a body
    Controller,  // a character controller's capsule
};

// The user pointer of every collision object points at one of these.
struct ObjectInfo {
    ObjectKind kind = ObjectKind::Static;
    int layer = 0;
    ColliderEntry* collider = nullptr;  // for every kind except Body
    BodyEntry* body = nullptr;          // the body itself, or the body a follower rides with
};

struct Pose {
    Vector3 position;
    Quaternion rotation;
    bool operator==(const Pose&) const = default;
};

// A Bullet shape made for one collider at one scale.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> owned;
    btCollisionShape* shape = nullptr;   // owned.get(), or a shared mesh shape
    std::shared_ptr<MeshBvh> mesh;       // keeps a shared triangle mesh alive
    Vector3 offset;                      // the collider's scaled centre in its object's space
    float volume = 0;                    // for the automatic centre of mass
    bool concave = false;                // a triangle surface: never the solid part of a dynamic body
};

struct ColliderEntry {
    Collider* collider = nullptr;
    CharacterController* controller = nullptr;
    ObjectInfo info;
    ColliderShape desc;
    Vector3 scale;
    BuiltShape built;
    std::unique_ptr<btCollisionObject> object;  // null while the collider is a solid part of a body
    BodyEntry* body = nullptr;                  // the body it belongs to
    int child = -1;                             // index in the body's compound shape
    btTransform local = btTransform::getIdentity();  // relative to the body's frame
    Pose pose;                  // last world pose pushed (own object) or pose relative to the body's object
    Transform* parent = nullptr;  // the transform's parent when this entry was placed
    int layer = 0;
    bool trigger = false;
    float friction = 0;
    float bounciness = 0;
    bool warnedConcave = false;
    int pairCount = 0;
    std::size_t index = 0;  // in the world's collider list

    bool solid() const { return body && !object; }
};

struct BodySettings {
    float mass = 1;
    float drag = 0;
    float angularDrag = 0;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool automaticCenterOfMass = true;
    Vector3 centerOfMass;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    bool operator==(const BodySettings&) const = default;
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    ObjectInfo info;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCompoundShape> empty;  // the shape of a body without solid colliders
    std::vector<ColliderEntry*> colliders;   // everything attached
    std::vector<ColliderEntry*> solids;      // in compound child order; one for a direct shape
    int followers = 0;  // attached colliders with objects of their own
    bool direct = false;
    bool inWorld = false;
    BodySettings applied;
    Vector3 com;      // centre of mass in use, object-local
    Vector3 scale;    // the object's scale when built
    Pose written;     // the transform's pose after our last write or read
    btVector3 preLinear{0, 0, 0};   // velocities before the step, for contact reports
    btVector3 preAngular{0, 0, 0};
    bool hasTargetPosition = false;
    bool hasTargetRotation = false;
    Vector3 targetPosition;
    Quaternion targetRotation;
    std::size_t index = 0;

    bool kinematic() const { return applied.isKinematic; }
};

inline ObjectInfo* InfoOf(const btCollisionObject* o) { return static_cast<ObjectInfo*>(o->getUserPointer()); }

// The collider a contact or hit on `info` belongs to; `childIndex` picks a compound's child.
inline ColliderEntry* ColliderOf(const ObjectInfo* info, int childIndex) {
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    BodyEntry* b = info->body;
    if (!b || b->solids.empty()) return nullptr;
    if (b->direct) return b->solids[0];
    if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) return nullptr;
    return b->solids[static_cast<std::size_t>(childIndex)];
}

}  // namespace engine::physics_internal
