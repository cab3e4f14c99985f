// Ray, line, sphere casts and sphere overlaps: nearest hit of the masked layers, triggers on request.
#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::test {
namespace {

// Layer indices, not masks: a query needs 1u << Walls, which is 256 for layer 8.
constexpr int Walls = 8, Props = 9;

// Along +X from the origin: a trigger at 2, a wall at 4, a prop at 6, a wall at 8 (each 1 m thick).
class QueryTest : public PhysicsTest {
protected:
    QueryTest() {
        // Each box is 1 thick along x, so its faces lie 0.5 either side of its centre: the zone
        // spans 1.5 to 2.5, the near wall 3.5 to 4.5, the prop 5.5 to 6.5 and the far wall 7.5 to
        // 8.5. The distances expected in the tests come from these faces.
        zone = Box("Zone", {2, 0, 0}, {1, 3, 3});
        zone->GetComponent<BoxCollider>()->isTrigger = true;
        zone->SetLayer(Walls);
        near = Box("NearWall", {4, 0, 0}, {1, 3, 3});
        near->SetLayer(Walls);
        prop = Box("Prop", {6, 0, 0}, {1, 3, 3});
        prop->SetLayer(Props);
        far = Box("FarWall", {8, 0, 0}, {1, 3, 3});
        far->SetLayer(Walls);
        // Box syncs before it returns, but the last layer is set after that, so one more sync is
        // needed to cover it.
        Physics::SyncTransforms();
    }
    GameObject *zone, *near, *prop, *far;
};

struct RayCase {
    const char* name;
    std::uint32_t mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // name of the nearest hit, or null
    float distance;
};

class RaycastTable : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTable, HitsTheNearestColliderOfTheMaskedLayers) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    const bool any = Physics::Raycast(Vector3::zero(), Vector3::right(), hit, 100, c.mask, c.triggers);
    // A null name means the ray has to miss, so the case ends here and hit is not read.
    if (!c.expected) {
        EXPECT_FALSE(any);
        return;
    }
    ASSERT_TRUE(any);
    EXPECT_EQ(hit.gameObject()->name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along +X, so the x of the hit point equals the
    // distance. The face that was hit looks back at the ray, hence a normal of -1.
    EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, RaycastTable,
    ::testing::Values(RayCase{"everything", Physics::AllLayers, QueryTriggerInteraction::Ignore, "NearWall", 3.5f},
                      RayCase{"walls", 1u << Walls, QueryTriggerInteraction::Ignore, "NearWall", 3.5f},
                      RayCase{"props", 1u << Props, QueryTriggerInteraction::Ignore, "Prop", 5.5f},
                      RayCase{"walls with triggers", 1u << Walls, QueryTriggerInteraction::Collide, "Zone", 1.5f},
                      RayCase{"props with triggers", 1u << Props, QueryTriggerInteraction::Collide, "Prop", 5.5f},
                      RayCase{"default layers", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore,
                              "NearWall", 3.5f},
                      RayCase{"nothing", 0, QueryTriggerInteraction::Collide, nullptr, 0},
                      RayCase{"other layers", 1u << 3, QueryTriggerInteraction::Collide, nullptr, 0}),
    [](const auto& info) {
        // gtest rejects spaces in the name of a parameter, so "walls with triggers" is turned into
        // "walls_with_triggers".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(QueryTest, ARayStopsAtItsLengthAndSkipsWhatItStartsIn) {
    // The near wall's face is at 3.5: a length of 3.4 falls just short of it and 3.6 just reaches
    // it.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::right(), 3.4f));
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::right(), 3.6f));
    RaycastHit hit;
    // x = 4 is the middle of the near wall, so the first face ahead is the prop's at 5.5.
    ASSERT_TRUE(Physics::Raycast({4, 0, 0}, Vector3::right(), hit));
    EXPECT_EQ(hit.gameObject(), prop) << "the wall the ray starts in does not count";
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::zero(), hit)) << "no direction, no hit";
    // The distance must come back in world units, 3.5, and not in multiples of the given vector,
    // which would be 3.5 / 7 = 0.5.
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::right() * 7, hit)) << "the direction need not be unit length";
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

TEST_F(QueryTest, TheIgnoreRaycastLayerIsLeftOutByDefault) {
    // On layer 2 the near wall drops out of a query that names no mask, and the ray goes on to the
    // prop. Passing AllLayers brings the wall back.
    near->SetLayer(2);
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::right(), hit));
    EXPECT_EQ(hit.gameObject(), prop);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::right(), hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject(), near);
}

TEST_F(QueryTest, RaycastAllListsEachColliderOnceNearestFirst) {
    auto hits = Physics::RaycastAll(Vector3::zero(), Vector3::right(), 100, Physics::AllLayers,
                                    QueryTriggerInteraction::Collide);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Zone", "NearWall", "Prop", "FarWall"}));
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; }));
    // The zone is on the Walls layer too, but this call leaves the trigger mode at its default, so
    // just the two solid walls are counted.
    EXPECT_EQ(Physics::RaycastAll(Vector3::zero(), Vector3::right(), 100, 1u << Walls).size(), 2u);
}

TEST_F(QueryTest, LinecastSeesOnlyTheSegment) {
    RaycastHit hit;
    // The segment ends at 3, before the near wall at 3.5, but it crosses the zone from 1.5 to 2.5.
    // The same segment therefore misses or hits depending on whether triggers are asked for.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {3, 0, 0}));
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {3, 0, 0}, hit, Physics::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject(), zone);
    // Runs backwards, from 10 to 5, so the prop is met on its other face: 6 + 0.5 = 6.5, with a
    // normal of +1. The far wall lies in between and is skipped by the mask.
    ASSERT_TRUE(Physics::Linecast({10, 0, 0}, {5, 0, 0}, hit, 1u << Props));
    EXPECT_EQ(hit.gameObject(), prop);
    EXPECT_NEAR(hit.point.x, 6.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, 1.0f, 1e-3f);
}

TEST_F(QueryTest, SphereCastTouchesWithItsRadius) {
    RaycastHit hit;
    // Passing 1.8 m beside the walls' edge: a ray misses, a sphere of radius 0.5 does not.
    EXPECT_FALSE(Physics::Raycast({0, 1.8f, 0}, Vector3::right(), 100));
    // The walls reach up to y = 1.5, which is 0.3 below the path and within the radius of 0.5. The
    // first touch is at the upper front edge, so the point has x = 3.5 while the centre is still
    // at 3.5 - 0.4 = 3.1.
    ASSERT_TRUE(Physics::SphereCast({0, 1.8f, 0}, 0.5f, Vector3::right(), hit, 100, 1u << Walls));
    EXPECT_EQ(hit.gameObject(), near);
    EXPECT_NEAR(hit.point.x, 3.5f, 0.02f);
    // The centre stops one radius before the prop's face: 5.5 - 0.25 = 5.25.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.25f, Vector3::right(), hit, 100, 1u << Props));
    EXPECT_NEAR(hit.distance, 5.25f, 0.01f) << "the distance the centre travelled";
    EXPECT_TRUE(Physics::SphereCast(Ray({0, 0, 0}, Vector3::right()), 0.25f, hit, 100, Physics::AllLayers,
                                    QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject(), zone);
}

TEST_F(QueryTest, OverlapSphereFindsEverythingItTouches) {
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> n;
        for (Collider* c : cs) n.push_back(c->gameObject()->name);
        // Sorted by name so that the comparisons don't depend on the order in which the colliders
        // are returned.
        std::sort(n.begin(), n.end());
        return n;
    };
    using Names = std::vector<std::string>;
    // The sphere spans 3.8 to 6.2 along x, so it reaches into the near wall, which ends at 4.5,
    // and the prop, which starts at 5.5.
    EXPECT_EQ(names(Physics::OverlapSphere({5, 0, 0}, 1.2f)), (Names{"NearWall", "Prop"}));
    EXPECT_EQ(names(Physics::OverlapSphere({5, 0, 0}, 1.2f, 1u << Walls)), (Names{"NearWall"}));
    // Spanning 2 to 4, this sphere overlaps both the zone and the near wall; the zone is listed
    // only in the next check, which asks for triggers.
    EXPECT_EQ(names(Physics::OverlapSphere({3, 0, 0}, 1.0f)), (Names{"NearWall"}));
    EXPECT_EQ(names(Physics::OverlapSphere({3, 0, 0}, 1.0f, Physics::AllLayers, QueryTriggerInteraction::Collide)),
              (Names{"NearWall", "Zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere({6, 0, 0}, 0.1f)), (Names{"Prop"})) << "a sphere inside a box";
    EXPECT_TRUE(Physics::OverlapSphere({5, 5, 0}, 1.0f).empty());
    EXPECT_TRUE(Physics::CheckSphere({5, 0, 0}, 1.2f));
}

TEST_F(PhysicsTest, QueriesNameTheChildColliderOfABody) {
    GameObject* car = Box("Car", {0, 0, 0}, {2, 1, 4});
    car->SetLayer(Walls);
    GameObject* turret = Ball("Turret", {0, 1.5f, 0}, 0.5f);
    turret->SetLayer(Props);
    turret->transform()->SetParent(car->transform());
    // Added after the turret is parented, so the one body has to take in the colliders of both
    // objects.
    Body(car, false);
    Physics::SyncTransforms();
    RaycastHit hit;
    // The turret's top is at 1.5 + 0.5 = 2 and the car's at 0.5, so a ray from above meets the
    // turret first. The hit names the child's collider, but its rigidbody and transform are those
    // of the object that holds the body.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, turret->GetComponent<SphereCollider>());
    EXPECT_EQ(hit.rigidbody(), car->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform(), car->transform());
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 100, 1u << Walls)) << "a child's own layer counts";
    EXPECT_EQ(hit.collider, car->GetComponent<BoxCollider>());
    auto overlap = Physics::OverlapSphere({0, 1.5f, 0}, 0.2f);
    ASSERT_EQ(overlap.size(), 1u);
    EXPECT_EQ(overlap[0], turret->GetComponent<SphereCollider>());
    ASSERT_TRUE(Physics::SphereCast({0, 10, 0}, 0.2f, Vector3::down(), hit, 100, 1u << Walls));
    EXPECT_EQ(hit.collider, car->GetComponent<BoxCollider>());
}

TEST_F(PhysicsTest, DisabledAndInactiveCollidersAreNotHit) {
    GameObject* a = Box("A", {0, 0, 3}, {1, 1, 1});
    Steps(1);
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    // No step or sync stands between these switches and the queries after them: SetEnabled and
    // SetActive have to take effect at once.
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    a->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    a->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
}

TEST_F(PhysicsTest, QueriesWithoutPhysicsFindNothing) {
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::zero(), 10).empty());
    // The test creates no collider or body and runs no step, so only the two queries above could
    // have brought the system into being.
    EXPECT_EQ(world_.GetSystem<PhysicsWorld>(), nullptr) << "a query alone makes no physics world";
}

}  // namespace
}  // namespace engine::test
