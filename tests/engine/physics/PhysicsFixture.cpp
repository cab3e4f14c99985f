/*
 * Builds small physics scenes, steps them by hand and turns contact callbacks into strings that a
 * test can compare. The shape helpers create an object, place it, add its collider and sync, so a
 * query sees it before any step has run; Body then puts a Rigidbody on such an object. Steps and
 * Walk advance the world 0.02 s at a time.
 */
#include "PhysicsFixture.h"

namespace engine::test {

ENGINE_REGISTER(ContactLog) {}

void ContactLog::OnTriggerEnter(Collider* other) {
    events->push_back("TriggerEnter " + other->gameObject()->name);
    if (onTriggerEnter) onTriggerEnter(other);
}
void ContactLog::OnTriggerExit(Collider* other) { events->push_back("TriggerExit " + other->gameObject()->name); }
void ContactLog::OnCollisionEnter(const Collision& c) {
    events->push_back("CollisionEnter " + c.gameObject->name);
    collisions.push_back(c);
}
void ContactLog::OnCollisionExit(const Collision& c) { events->push_back("CollisionExit " + c.gameObject->name); }

GameObject* PhysicsTest::Box(const std::string& name, Vector3 position, Vector3 size, Quaternion rotation) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPositionAndRotation(position, rotation);
    o->AddComponent<BoxCollider>()->size = size;
    Physics::SyncTransforms();
    return o;
}

GameObject* PhysicsTest::Ball(const std::string& name, Vector3 position, float radius) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(position);
    o->AddComponent<SphereCollider>()->radius = radius;
    Physics::SyncTransforms();
    return o;
}

// The box is 1 thick, so its centre goes half of that below `top`: top = 0 gives a centre at y =
// -0.5.
GameObject* PhysicsTest::Floor(float top) { return Box("Floor", Vector3(0, top - 0.5f, 0), Vector3(200, 1, 200)); }

Rigidbody* PhysicsTest::Body(GameObject* o, bool gravity) {
    auto* rb = o->AddComponent<Rigidbody>();
    rb->useGravity = gravity;
    Physics::SyncTransforms();
    return rb;
}

CharacterController* PhysicsTest::Controller(Vector3 feet, float radius) {
    GameObject* o = GameObject::Create("Character");
    o->transform()->SetPosition(feet);
    auto* cc = o->AddComponent<CharacterController>();
    cc->height = 2;
    cc->radius = radius;
    // Half the height above the transform, which puts the capsule's bottom at the transform's
    // origin and lets Feet return position().y as it is.
    cc->center = Vector3(0, 1, 0);
    Physics::SyncTransforms();
    return cc;
}

float PhysicsTest::Feet(const CharacterController* cc) { return cc->transform()->position().y; }

void PhysicsTest::Steps(int n) {
    for (int i = 0; i < n; ++i) world_.Step(0.02f);
}

void PhysicsTest::Walk(CharacterController* cc, Vector3 perFrame, int frames) {
    for (int i = 0; i < frames; ++i) {
        world_.Step(0.02f);
        cc->Move(perFrame + Vector3(0, -0.05f, 0));
    }
}

}  // namespace engine::test
