/*
 * Builds navigation meshes from simple shapes and checks the paths, sampled points and raycasts
 * they give. Colliders are placed first, then Build turns them into a mesh, and queries run
 * against that result. CalculatePath returns true only when the target is reached; a partial path
 * returns false but still fills in its corners. Most expected numbers follow from the fixture's
 * floor, with its top at y = 0, its wall of 12 by 1.2, and a margin of about 0.4 that the mesh
 * keeps from walls.
 */
#include <cmath>

#include "NavFixture.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::test {
namespace {

// Every point along the corners, a few centimetres apart.
bool PathCrosses(const NavMeshPath& path, bool (*inside)(Vector3)) {
    // Starts at the second corner, so a path with fewer than two corners crosses nothing. Each leg
    // is cut into hundredths: one of 8 units is checked every 0.08, far finer than the wall's
    // thickness of 1.2.
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0; t <= 1; t += 0.01f)
            if (inside(Vector3::Lerp(path.corners[i - 1], path.corners[i], t))) return true;
    return false;
}

TEST_F(NavTest, PathGoesAroundAWall) {
    Floor();
    Wall();
    const NavMesh& mesh = Build();
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_FALSE(PathCrosses(path, InsideWall));
    // Around an end of the wall: at least to x = 6.4 and back.
    EXPECT_GT(path.length(), 2 * std::hypot(6.4f, 5.0f) - 0.2f);
    // Together the bounds allow about 16.0 to 17.7. The straight line would be 10.
    EXPECT_LT(path.length(), 2 * std::hypot(7.0f, 5.0f) + 0.5f);
    EXPECT_LT(Vector3::Distance(path.corners.back(), Vector3(0, 0, 5)), 0.15f);
    EXPECT_LT(Vector3::Distance(path.corners.front(), Vector3(0, 0, -5)), 0.15f);
}

TEST_F(NavTest, YawedWallBlocksTheOtherWay) {
    Floor();
    Box("Wall", Vector3(0, 1.5f, 0), Vector3(12, 3, 1.2f), 90);  // now along z
    const NavMesh& mesh = Build();
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath(Vector3(2, 0, -5), Vector3(2, 0, 5), path));
    EXPECT_NEAR(path.length(), 10, 0.3f);  // beside the wall, not across it
    ASSERT_TRUE(mesh.CalculatePath(Vector3(-5, 0, 0), Vector3(5, 0, 0), path));
    // The turned wall reaches from z = -6 to 6, so this crossing, 10 in a straight line, must go
    // round an end.
    EXPECT_GT(path.length(), 16);
}

TEST_F(NavTest, NoGroundInsideASolidWall) {
    Floor();
    Wall();
    const NavMesh& mesh = Build();
    Vector3 p;
    // The wall's base is ground the floor's top would give; the wall's volume takes it.
    EXPECT_FALSE(mesh.SamplePosition(Vector3(0, 0, 0), 0.3f, p));
    EXPECT_FALSE(mesh.SamplePosition(Vector3(3, 0, 0.1f), 0.3f, p));
    // Open floor, and the eroded margin along the wall.
    EXPECT_TRUE(mesh.SamplePosition(Vector3(0, 0, -3), 0.3f, p));
    // The wall's face is at -0.6, so this point is outside the wall but inside the margin. The
    // search radius is tiny so that it cannot reach the open ground near z = -1.
    EXPECT_FALSE(mesh.SamplePosition(Vector3(0, 0, -0.7f), 0.05f, p));
}

struct Reach {
    // Also becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    float stepHeight;
    bool reachable;
};

// NavTest already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class StepTest : public NavTest, public ::testing::WithParamInterface<Reach> {};

TEST_P(StepTest, TargetOnABlockIsReachableOnlyUpAStep) {
    Floor();
    const float h = GetParam().stepHeight;
    // Centred at half its height, so the block stands on the floor with its top at h.
    Box("Block", Vector3(4, h / 2, 0), Vector3(4, h, 4));
    const NavMesh& mesh = Build();
    const Vector3 target(4, h, 0);
    Vector3 onTop;
    // The top is ground at every height. What changes with the height is whether it connects to
    // the floor.
    ASSERT_TRUE(mesh.SamplePosition(target, 0.3f, onTop));
    EXPECT_GE(onTop.y, h - 0.01f);
    EXPECT_LT(onTop.y, h + 0.06f);
    NavMeshPath path;
    EXPECT_EQ(mesh.CalculatePath(Vector3(-5, 0, 0), target, path), GetParam().reachable);
    if (GetParam().reachable) {
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        EXPECT_LT(Vector3::Distance(path.corners.back(), target), 0.2f);
    } else {
        // Detour's partial path ends beside the block, not on it.
        EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
        // Must stop the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(path.corners.empty());
        EXPECT_LT(path.corners.back().y, 0.2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, StepTest,
                         ::testing::Values(Reach{"step", 0.3f, true}, Reach{"crate", 1.0f, false},
                                           Reach{"platform", 2.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, PenIsUnreachableAndOffMeshIsNoPath) {
    Floor();
    // A closed pen in one corner of the floor.
    Box("PenN", Vector3(6, 1, 9), Vector3(6, 2, 0.5f));
    // The walls overlap at the corners: this one spans x = 3 to 9 and the side walls span z = 3 to
    // 9, which leaves no gap to slip through.
    Box("PenS", Vector3(6, 1, 3), Vector3(6, 2, 0.5f));
    Box("PenW", Vector3(3, 1, 6), Vector3(0.5f, 2, 6));
    Box("PenE", Vector3(9, 1, 6), Vector3(0.5f, 2, 6));
    const NavMesh& mesh = Build();
    NavMeshPath path;
    EXPECT_FALSE(mesh.CalculatePath(Vector3(-5, 0, -5), Vector3(6, 0, 6), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_GT(Vector3::Distance(path.corners.back(), Vector3(6, 0, 6)), 2);
    // Unlike the pen, which has ground inside, this target lies far beyond the floor's edge at 10.
    // There is nothing to approach, so the path is invalid, not partial, and the corners left in
    // `path` by the previous call must be cleared.
    EXPECT_FALSE(mesh.CalculatePath(Vector3(-5, 0, -5), Vector3(50, 0, 50), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavTest, RaycastStopsAtTheWallsMargin) {
    Floor();
    Wall();
    const NavMesh& mesh = Build();
    NavMeshHit hit;
    ASSERT_TRUE(mesh.Raycast(Vector3(0, 0, -5), Vector3(0, 0, 5), hit));
    // The wall's face is at -0.6 and the margin adds 0.4, so the ray stops near -1.0. The
    // tolerance leaves room for the mesh's coarse edges.
    EXPECT_NEAR(hit.position.z, -0.6f - 0.4f, 0.25f);
    EXPECT_NEAR(hit.normal.z, -1, 0.1f);
    // At x = -8 the ray passes the wall's end at -6. False means nothing was hit, and the distance
    // is then the whole length of 10.
    EXPECT_FALSE(mesh.Raycast(Vector3(-8, 0, -5), Vector3(-8, 0, 5), hit));
    EXPECT_NEAR(hit.distance, 10, 0.1f);
}

TEST_F(NavTest, OnlySolidStaticCollidersCount) {
    Floor();
    const char* kinds[] = {"trigger", "body", "controller", "disabled", "inactive"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        GameObject* wall = Wall();
        const std::string k = kind;
        if (k == "trigger") wall->GetComponent<BoxCollider>()->isTrigger = true;
        if (k == "body") wall->AddComponent<Rigidbody>()->isKinematic = true;
        if (k == "controller") {
            // The box would block the way by itself, so it must be gone before the build. The
            // scale is reset so that it does not stretch the controller, whose radius of 3 would
            // block the straight line if it counted.
            DestroyImmediate(wall->GetComponent<BoxCollider>());
            wall->transform()->SetLocalScale(Vector3::one());
            auto* cc = wall->AddComponent<CharacterController>();
            cc->radius = 3;
            cc->height = 8;
        }
        if (k == "disabled") wall->GetComponent<BoxCollider>()->SetEnabled(false);
        if (k == "inactive") wall->SetActive(false);
        NavMeshPath path;
        EXPECT_TRUE(Build().CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), path));
        // A length of 10 is the straight line through the place where the wall stands, so the wall
        // was left out.
        EXPECT_NEAR(path.length(), 10, 0.2f);
        // No step runs in this loop, so the wall is removed at once. Otherwise it would still be
        // there for the next kind's build.
        DestroyImmediate(wall);
    }
}

TEST_F(NavTest, MeshRampLeadsUpOntoAPlatform) {
    Floor();
    Box("Platform", Vector3(6, 0.75f, 0), Vector3(4, 1.5f, 4));
    // A ramp from x = 0 on the floor to the platform's edge at x = 4; wound downwards on purpose.
    auto ramp = std::make_shared<TriangleMesh>();
    ramp->vertices = {{0, 0, -1.5f}, {4, 1.5f, -1.5f}, {4, 1.5f, 1.5f}, {0, 0, 1.5f}};
    // For the first triangle the cross product of its edges is (4.5, -12, 0), which points down.
    // The ramp must count as ground whichever way it is wound.
    ramp->triangles = {0, 1, 2, 0, 2, 3};
    GameObject* r = GameObject::Create("Ramp");
    r->AddComponent<MeshCollider>()->SetMesh(ramp);
    const NavMesh& mesh = Build();
    NavMeshPath path;
    // The platform is 1.5 high, more than the crate of 1.0 that cannot be climbed in the step
    // test, so the ramp is the only way up.
    ASSERT_TRUE(mesh.CalculatePath(Vector3(-5, 0, 0), Vector3(7, 1.5f, 0), path));
    EXPECT_NEAR(path.corners.back().y, 1.5f, 0.2f);
}

// A house's door: 1.2 m in a thin wall wherever the grid's cells happen to fall.
TEST_F(NavTest, ADoorOfAHouseLetsAgentsThrough) {
    for (float offset : {0.0f, 0.025f, 0.05f, 0.075f, 0.1f, 0.125f, 0.15f, 0.175f}) {
        SCOPED_TRACE(offset);
        // A world of its own for each offset, so no walls pile up. Box creates its objects in the
        // innermost scope, which is this one and not the fixture's.
        World world;
        WorldScope scope(world);
        Box("Floor", Vector3(offset, -0.5f, 0), Vector3(20, 1, 20));
        const float door = 1.2f, x = offset + 1.0f;
        // Its right edge is at x - 0.6 and the other wall's left edge at x + 0.6. With a margin of
        // 0.4 on each side only a strip about 0.4 wide remains, which a coarse grid could easily
        // lose.
        Box("WallL", Vector3(x - door / 2 - 5, 1.5f, 0), Vector3(10, 3, 0.3f));
        Box("WallR", Vector3(x + door / 2 + 5, 1.5f, 0), Vector3(10, 3, 0.3f));
        auto& nav = NavMeshWorld::Of(world);
        ASSERT_TRUE(nav.BuildNow());
        NavMeshPath path;
        ASSERT_TRUE(nav.mesh()->CalculatePath(Vector3(x, 0, -5), Vector3(x, 0, 5), path));
        EXPECT_NEAR(path.length(), 10, 0.3f);
    }
}

// Stairs as a tilted slab: the slab is a closed shape, but its surface is ground.
TEST_F(NavTest, TiltedBoxRampLeadsUpOntoAPlatform) {
    Floor();
    Box("Platform", Vector3(6, 0.75f, 0), Vector3(4, 1.5f, 4));
    const float angle = std::atan2(1.5f, 4.0f);
    // Dividing by the cosine makes the slab about 4.27 long, so that once tilted by about 20.6
    // degrees it still covers 4 units in x and rises 1.5.
    GameObject* ramp = Box("Ramp", Vector3(2, 0.75f, 0), Vector3(4.0f / std::cos(angle), 0.1f, 3));
    ramp->transform()->SetRotation(Quaternion::Euler(Vector3(0, 0, angle * 180 / 3.14159265f)));
    const NavMesh& mesh = Build();
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath(Vector3(-5, 0, 0), Vector3(7, 1.5f, 0), path));
    EXPECT_NEAR(path.corners.back().y, 1.5f, 0.1f);
    Vector3 p;
    // The slab's centre is at 0.75 and half its thickness adds about 0.05, so the surface here is
    // near 0.8.
    ASSERT_TRUE(mesh.SamplePosition(Vector3(2, 0.8f, 0), 0.2f, p));  // half-way up
}

TEST_F(NavTest, NothingToBuildFromIsAnError) {
    std::string error;
    EXPECT_EQ(NavMesh::Build(NavMeshGeometry{}, NavMeshBuildSettings{}, error), nullptr);
    EXPECT_FALSE(error.empty());
    // Walls alone give no floor to stand on.
    NavMeshGeometry g;
    g.AddBox(Matrix4x4::identity(), Vector3(0, 5, 0), Vector3(0.2f, 10, 0.2f));
    // Cleared so that the next check cannot pass on the message of the previous failure.
    error.clear();
    EXPECT_EQ(NavMesh::Build(g, NavMeshBuildSettings{}, error), nullptr);
    EXPECT_FALSE(error.empty());
    // The fixture's world holds no objects, so the same failure has to come through BuildNow, with
    // no mesh left behind.
    EXPECT_FALSE(nav().BuildNow());
    EXPECT_EQ(nav().mesh(), nullptr);
    // A floor far wider than one mesh holds is refused before anything is allocated for it.
    NavMeshGeometry wide;
    wide.AddBox(Matrix4x4::identity(), Vector3(0, -0.5f, 0), Vector3(5000, 1, 5000));
    error.clear();
    EXPECT_EQ(NavMesh::Build(wide, NavMeshBuildSettings{}, error), nullptr);
    EXPECT_NE(error.find("too wide"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::test
