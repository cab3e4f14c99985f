// A world with boxes for the navigation tests: a floor, walls, and the mesh built from them.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"

namespace engine::test {

class NavTest : public ::testing::Test {
protected:
    NavTest() : scope_(world_) {}

    GameObject* Box(const char* name, Vector3 center, Vector3 size, float yawDegrees = 0) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPositionAndRotation(center, Quaternion::Euler(Vector3(0, yawDegrees, 0)));
        o->transform()->SetLocalScale(size);
        o->AddComponent<BoxCollider>();
        return o;
    }
    // A 20 x 20 floor with its top at y = 0.
    GameObject* Floor() { return Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20)); }
    // A wall across the floor's middle, 12 long in x, leaving gaps of 4 at both ends.
    GameObject* Wall() { return Box("Wall", Vector3(0, 1.5f, 0), Vector3(12, 3, 1.2f)); }

    NavMeshWorld& nav() { return NavMeshWorld::Of(world_); }
    const NavMesh& Build() {
        EXPECT_TRUE(nav().BuildNow()) << nav().lastError();
        return *nav().mesh();
    }
    void Run(float seconds, float dt = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) world_.Step(dt);
    }
    static bool InsideWall(Vector3 p) { return std::fabs(p.x) < 6 && std::fabs(p.z) < 0.6f; }

    World world_;
    WorldScope scope_;
};

}  // namespace engine::test
