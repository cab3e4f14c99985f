// Decides which pairs of collision objects Bullet tests at all: the layer matrix, ignored
// collider pairs, parts of one body, and pairs that could never report or move anything.
#pragma once
#include <btBulletDynamicsCommon.h>

#include "engine/physics/internal/Entries.h"
#include "engine/physics/internal/PhysicsSettings.h"

namespace engine::physics_internal {

class CollisionFilter final : public btOverlapFilterCallback {
public:
    explicit CollisionFilter(const PhysicsSettings& settings) : settings_(settings) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    // The same test for two objects (queries of the character controller use it too).
    bool Collide(const btCollisionObject* a, const btCollisionObject* b) const;
    // Whether any collider of `a` is in an ignored pair with any collider of `b`.
    bool IgnoredPair(const ObjectInfo* a, const ObjectInfo* b) const;

private:
    const PhysicsSettings& settings_;
};

}  // namespace engine::physics_internal
