// A contact between two solid colliders, as OnCollisionEnter and OnCollisionExit see it.
#pragma once
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;            // points from the other collider towards this one
    float separation = 0;      // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Seen from one side: `collider`, `rigidbody` and `gameObject` are the other side's.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // its body, null when it is static
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other body's transform, else the other collider's
    Vector3 relativeVelocity;          // the other side's velocity minus this side's at the first contact, before the step resolved it
    Vector3 impulse;                   // total impulse the step applied to resolve the contact
    std::vector<ContactPoint> contacts;  // empty for OnCollisionExit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
};

}  // namespace engine
