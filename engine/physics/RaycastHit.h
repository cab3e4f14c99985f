// What a ray, line or sphere cast hit.
#pragma once
#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;               // where the cast touched the collider
    Vector3 normal;              // surface normal there, facing the cast
    float distance = 0;          // from the origin along the direction
    Collider* collider = nullptr;
    int triangleIndex = -1;      // the triangle of a mesh collider, else -1

    Rigidbody* rigidbody() const;    // the collider's body, or null for a static collider
    Transform* transform() const;    // the body's transform when there is one, else the collider's
    GameObject* gameObject() const;  // the collider's object
};

}  // namespace engine
