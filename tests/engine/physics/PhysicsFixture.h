// A world with physics for the tests: shape helpers, hand-stepped frames, a contact log.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

// Records every contact hook its object receives, as "TriggerEnter Other" and so on.
class ContactLog : public Behaviour {
    ENGINE_COMPONENT(ContactLog, Behaviour)

    // Shared, so a test can read it after the object is gone.
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
    std::vector<Collision> collisions;  // the enter calls
    std::function<void(Collider*)> onTriggerEnter;

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionExit(const Collision& c) override;
};

class PhysicsTest : public ::testing::Test {
protected:
    explicit PhysicsTest(WorldOptions options = {}) : world_(std::move(options)), scope_(world_) {}

    GameObject* Box(const std::string& name, Vector3 position, Vector3 size, Quaternion rotation = Quaternion::identity());
    GameObject* Ball(const std::string& name, Vector3 position, float radius);
    // A 200 x 1 x 200 box whose top face is at `top`.
    GameObject* Floor(float top = 0);
    Rigidbody* Body(GameObject* o, bool gravity = true);
    // A controller of height 2 whose feet (not counting the skin) stand at `feet`.
    CharacterController* Controller(Vector3 feet, float radius = 0.4f);
    static float Feet(const CharacterController* cc);

    void Steps(int n);
    // Moves the controller `frames` times by `perFrame` plus a downward push, one fixed step each.
    void Walk(CharacterController* cc, Vector3 perFrame, int frames);
    template <class T>
    static T* Log(GameObject* o) {
        return o->GetComponent<T>() ? o->GetComponent<T>() : o->AddComponent<T>();
    }

    World world_;
    WorldScope scope_;
};

}  // namespace engine::test
