// Conversions between engine math and Bullet math (both float, both plain axes).
#pragma once
#include <btBulletDynamicsCommon.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine::physics_internal {

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
// btTransform takes the rotation first, so the two arguments swap places here.
inline btTransform MakeTransform(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }
inline btTransform MakeTransform(Vector3 p) {
    btTransform t;
    // A default-constructed btTransform is uninitialised, and setOrigin fills only the position;
    // without this the rotation would hold arbitrary values.
    t.setIdentity();
    t.setOrigin(ToBt(p));
    return t;
}

}  // namespace engine::physics_internal
