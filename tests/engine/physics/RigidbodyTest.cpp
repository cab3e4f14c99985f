// Rigid bodies: resting on floors, kinematic following, forces, constraints, sleep, switches.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::test {
namespace {

struct DropCase {
    const char* name;
    std::function<GameObject*(PhysicsTest&)> make;  // the falling object, its lowest point 3 m up
    float restY;                                    // where its transform comes to rest
};

// Makes the protected helpers public, because the lambdas in the case table are not members of the
// fixture. They get a PhysicsTest& and cast it to DropTest& to reach Box and Ball.
class DropTest : public PhysicsTest, public ::testing::WithParamInterface<DropCase> {
public:
    using PhysicsTest::Ball;
    using PhysicsTest::Box;
};

TEST_P(DropTest, ComesToRestOnTheFloor) {
    const DropCase& c = GetParam();
    Floor(0);
    GameObject* o = c.make(*this);
    // The body comes after make, so a child collider built by the case is already in place when
    // the Rigidbody is added.
    Rigidbody* rb = Body(o);
    // 250 steps are 5 s. A fall of 3 m takes about 0.8 s under ordinary gravity, which leaves the
    // rest for settling and falling asleep.
    Steps(250);
    const Vector3 p = o->transform()->position();
    EXPECT_NEAR(p.y, c.restY, 0.03f) << c.name;
    EXPECT_NEAR(p.x, 0.0f, 0.05f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_TRUE(rb->IsSleeping()) << "a body at rest goes to sleep";
    EXPECT_NEAR(rb->position().y, p.y, 1e-4f) << "the body and its transform agree";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DropTest,
    ::testing::Values(
        DropCase{"box", [](PhysicsTest& t) { return static_cast<DropTest&>(t).Box("Crate", {0, 3.5f, 0}, {1, 1, 1}); }, 0.5f},
        DropCase{"flat box", [](PhysicsTest& t) { return static_cast<DropTest&>(t).Box("Plank", {0, 3.1f, 0}, {2, 0.2f, 1}); }, 0.1f},
        DropCase{"sphere", [](PhysicsTest& t) { return static_cast<DropTest&>(t).Ball("Ball", {0, 3.5f, 0}, 0.5f); }, 0.5f},
        DropCase{"capsule lying",
                 [](PhysicsTest&) {
                     GameObject* o = GameObject::Create("Capsule");
                     o->transform()->SetPosition({0, 3.3f, 0});
                     auto* c = o->AddComponent<CapsuleCollider>();
                     c->radius = 0.3f;
                     c->height = 1.6f;
                     // Direction 0 lays the capsule along x, so it rests at its radius, 0.3, and
                     // not at half its height, 0.8. Starting at 3.3 puts its lowest point at 3.
                     c->direction = 0;
                     return o;
                 },
                 0.3f},
        DropCase{"offset child collider",
                 [](PhysicsTest& t) {
                     GameObject* root = GameObject::Create("Root");
                     root->transform()->SetPosition({0, 4, 0});
                     GameObject* part = static_cast<DropTest&>(t).Box("Part", {0, 3.5f, 0}, {1, 1, 1});
                     // Parenting has to keep the world position, leaving the part 0.5 below the
                     // root. When the part lies on the floor its centre is at 0.5, so the root
                     // ends at 1.0.
                     part->transform()->SetParent(root->transform());
                     return root;
                 },
                 1.0f}),
    [](const auto& info) {
        // The names become part of the test names, where gtest allows no spaces: "flat box" turns
        // into "flat_box".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(PhysicsTest, ABodyComesToRestOnATriangleMeshFloor) {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
    // Both triangles are wound so that (second - first) x (third - first) points up. For 0, 2, 1
    // that is (40, 0, 40) x (40, 0, 0) = (0, 1600, 0).
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshCollider>()->SetMesh(mesh);
    // Placed clear of the diagonal x = z that the two triangles share, so the crate comes down on
    // a single triangle.
    GameObject* crate = Box("Crate", {3, 2, -4}, {1, 1, 1});
    Body(crate);
    Steps(200);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
}

struct KinematicCase {
    const char* name;
    bool useMovePosition;
};

class KinematicTest : public PhysicsTest, public ::testing::WithParamInterface<KinematicCase> {};

TEST_P(KinematicTest, FollowsItsTransformAndPushesDynamicBodies) {
    Floor(0);
    GameObject* pusher = Box("Pusher", {-3, 0.5f, 0}, {1, 1, 4});
    Rigidbody* rb = Body(pusher);
    // useGravity stays true from Body, which is what gives the check on y in the loop its meaning.
    rb->isKinematic = true;
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    Body(crate);
    Steps(10);
    for (int i = 0; i < 100; ++i) {
        // 0.04 m in each 0.02 s step is 2 m/s. The last pass, i = 99, gives -3 + 4 = 1.
        const Vector3 target(-3 + 0.04f * static_cast<float>(i + 1), 0.5f, 0);
        // Both ways have the same contract: after exactly one step the transform and the body are
        // both at the target, with no lag of a frame.
        if (GetParam().useMovePosition) rb->MovePosition(target);
        else pusher->transform()->SetPosition(target);
        Steps(1);
        ASSERT_NEAR(pusher->transform()->position().x, target.x, 1e-4f);
        ASSERT_NEAR(rb->position().x, target.x, 1e-4f);
        ASSERT_NEAR(pusher->transform()->position().y, 0.5f, 1e-4f) << "gravity does not move a kinematic body";
    }
    // The pusher ended at x = 1; the crate went in front of it.
    EXPECT_GT(crate->transform()->position().x, 1.4f);
    // The pusher moved at 2 m/s, so the limit of 1.5 leaves some room.
    EXPECT_GT(rb->velocity().x, 1.5f) << "a moved kinematic body reports the speed it moved at";
}

INSTANTIATE_TEST_SUITE_P(Ways, KinematicTest,
                         ::testing::Values(KinematicCase{"transform", false}, KinematicCase{"MovePosition", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ADynamicBodyMovedByCodeContinuesFromThere) {
    GameObject* ball = Ball("Ball", {0, 10, 0}, 0.5f);
    Rigidbody* rb = Body(ball, false);
    rb->SetVelocity({1, 0, 0});
    Steps(10);
    // Written between two steps, so the next step has to take this pose over into the body instead
    // of writing the body's old pose back.
    ball->transform()->SetPosition({50, 10, 0});
    Steps(10);
    // Ten steps at 1 m/s add 0.2 to the new x of 50; the distance covered before the teleport no
    // longer counts.
    EXPECT_NEAR(ball->transform()->position().x, 50.2f, 0.01f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f) << "a teleport keeps the velocity";
}

struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step, 10 units along x on a 2 kg body
};

class ForceTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, ChangesVelocityByMode) {
    GameObject* o = Box("Crate", {0, 10, 0}, {1, 1, 1});
    Rigidbody* rb = Body(o, false);
    rb->mass = 2;
    rb->angularDrag = 0;
    rb->AddForce({10, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
    // No force is added before this second step. If the first one were still acting, the Force
    // case would read 0.2 here instead of 0.1.
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f) << "a force lasts one step only";
}

// With 10 units, 2 kg and 0.02 s: Force gives 10 / 2 * 0.02 = 0.1, Acceleration ignores the mass
// and gives 10 * 0.02 = 0.2, Impulse ignores the time and gives 10 / 2 = 5, and VelocityChange
// ignores both and gives 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 0.1f}, ForceCase{ForceMode::Acceleration, 0.2f},
                                           ForceCase{ForceMode::Impulse, 5.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(PhysicsTest, DragSlowsABodyDown) {
    Rigidbody* still = Body(Box("A", {0, 10, 0}, {1, 1, 1}), false);
    Rigidbody* damped = Body(Box("B", {5, 10, 0}, {1, 1, 1}), false);
    damped->drag = 2;
    still->SetVelocity({4, 0, 0});
    damped->SetVelocity({4, 0, 0});
    Steps(50);
    EXPECT_NEAR(still->velocity().x, 4.0f, 1e-3f);
    // 50 steps are 1 s, so exact decay leaves 4 * e^-2, about 0.54. Damping applied step by step
    // comes out slightly lower, 4 * (1 - 2 * 0.02)^50 or about 0.52, which the tolerance allows
    // for.
    EXPECT_NEAR(damped->velocity().x, 4.0f * std::exp(-2.0f), 0.1f);
}

struct ConstraintCase {
    RigidbodyConstraints constraints;
    Vector3 torque;
    bool spins;
};

class ConstraintTest : public PhysicsTest, public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(ConstraintTest, FrozenAxesDoNotTurn) {
    Rigidbody* rb = Body(Box("Crate", {0, 10, 0}, {1, 1, 1}), false);
    rb->constraints = GetParam().constraints;
    // VelocityChange makes the result independent of mass and inertia. A torque of 3 gives about 3
    // rad/s, which over five steps (0.1 s) turns the box some 17 degrees, far beyond the limit of
    // 1 degree below.
    rb->AddTorque(GetParam().torque, ForceMode::VelocityChange);
    Steps(5);
    // Comparing the outcome of the test with `spins` lets one line cover both kinds of case: those
    // that must turn and those that must not.
    EXPECT_EQ(rb->angularVelocity().magnitude() > 0.5f, GetParam().spins);
    EXPECT_EQ(Quaternion::Angle(rb->transform()->rotation(), Quaternion::identity()) > 1.0f, GetParam().spins);
}

// FreezeRotationY appears twice on purpose: a torque about y must do nothing, while one about x
// must still turn the body, so freezing one axis leaves the others free.
INSTANTIATE_TEST_SUITE_P(
    Axes, ConstraintTest,
    ::testing::Values(ConstraintCase{RigidbodyConstraints::None, {0, 3, 0}, true},
                      ConstraintCase{RigidbodyConstraints::FreezeRotation, {1, 3, 2}, false},
                      ConstraintCase{RigidbodyConstraints::FreezeRotationY, {0, 3, 0}, false},
                      ConstraintCase{RigidbodyConstraints::FreezeRotationY, {3, 0, 0}, true},
                      ConstraintCase{RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ,
                                     {3, 0, 3}, false}));

TEST_F(PhysicsTest, FrozenPositionAxesStayPut) {
    Rigidbody* rb = Body(Box("Crate", {0, 10, 0}, {1, 1, 1}));
    rb->constraints = RigidbodyConstraints::FreezePositionY;
    rb->AddForce({5, 0, 0}, ForceMode::VelocityChange);
    Steps(25);
    // Gravity is on for this body, so the frozen axis alone keeps y at 10. Along x it moves
    // freely: 25 steps are 0.5 s, and at 5 m/s that makes 2.5.
    EXPECT_NEAR(rb->transform()->position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(rb->transform()->position().x, 2.5f, 0.01f);
}

TEST_F(PhysicsTest, CenterOfMassFollowsTheCollidersOrTheField) {
    GameObject* o = GameObject::Create("Body");
    o->transform()->SetPosition({0, 10, 0});
    auto* box = o->AddComponent<BoxCollider>();
    // The collider sits 1 to the side of the transform, so a centre of mass derived from the
    // colliders differs visibly from the object's own position.
    box->center = {1, 0, 0};
    Rigidbody* rb = Body(o, false);
    EXPECT_NEAR((rb->worldCenterOfMass() - Vector3(1, 10, 0)).magnitude(), 0.0f, 1e-4f);
    // A push through the centre of mass moves without turning; one beside it also turns.
    rb->AddForceAtPosition({0, 0, 10}, rb->worldCenterOfMass(), ForceMode::Impulse);
    Steps(1);
    EXPECT_LT(rb->angularVelocity().magnitude(), 1e-4f);
    // With the centre of mass back at the transform, a push at x + 1, which ran through the centre
    // before, now has a lever arm of 1 and must turn the body.
    rb->SetCenterOfMass({0, 0, 0});
    EXPECT_NEAR((rb->worldCenterOfMass() - o->transform()->position()).magnitude(), 0.0f, 1e-4f);
    rb->AddForceAtPosition({0, 0, 10}, o->transform()->position() + Vector3(1, 0, 0), ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(rb->angularVelocity().magnitude(), 0.1f);
}

TEST_F(PhysicsTest, SleepHoldsABodyUntilWokenUp) {
    GameObject* o = Box("Crate", {0, 10, 0}, {1, 1, 1});
    Rigidbody* rb = Body(o);
    Steps(5);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    const float y = o->transform()->position().y;
    Steps(20);
    // Compared exactly, without a tolerance: a sleeping body must not move at all, even though
    // gravity is on and it was falling when it was put to sleep.
    EXPECT_EQ(o->transform()->position().y, y);
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    Steps(20);
    // 20 steps are 0.4 s, and a fall from rest covers about 0.8 m in that time under ordinary
    // gravity, so 0.5 is passed clearly.
    EXPECT_LT(o->transform()->position().y, y - 0.5f);
}

TEST_F(PhysicsTest, KinematicAndGravitySwitchesTakeEffectAtTheNextStep) {
    GameObject* o = Box("Car", {0, 10, 0}, {2, 1, 4});
    Rigidbody* rb = Body(o);
    Steps(10);
    rb->isKinematic = true;
    Steps(1);
    // Read after one step, since the plain field isKinematic has no effect until then; a height
    // taken before that step would not be a sure reference.
    const float parked = o->transform()->position().y;
    Steps(20);
    EXPECT_EQ(o->transform()->position().y, parked);
    rb->isKinematic = false;
    rb->useGravity = false;
    // Any speed still left would carry the body on even without gravity, and the check that it
    // floats would fail.
    rb->SetVelocity(Vector3::zero());
    Steps(20);
    EXPECT_NEAR(o->transform()->position().y, parked, 1e-4f) << "no gravity: it floats";
    rb->useGravity = true;
    Steps(20);
    EXPECT_LT(o->transform()->position().y, parked - 0.5f);
}

TEST_F(PhysicsTest, ARigidbodyAddedLaterTakesOverTheCollidersBelowIt) {
    Floor(0);
    GameObject* root = Box("Root", {0, 3, 0}, {1, 1, 1});
    GameObject* child = Ball("Child", {0, 4, 0}, 0.5f);
    child->transform()->SetParent(root->transform());
    Steps(10);
    // Without a Rigidbody both colliders are static, so after ten steps the two objects still hang
    // at their starting heights, 3 and 4.
    EXPECT_EQ(root->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    Rigidbody* rb = Body(root);
    // Checked before any further step: adding the body must already have claimed the collider of
    // the child as well as the root's own.
    EXPECT_EQ(child->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
    Steps(150);
    // The root's box rests with its centre at 0.5, and the child keeps its offset of 1 above it,
    // which gives 1.5.
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(child->transform()->position().y, 1.5f, 0.05f) << "the child rides along";
    DestroyImmediate(rb);
    EXPECT_EQ(child->GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    // The ball's top is at about 1.5 + 0.5 = 2 and the box's at 1, so a ray from above meets the
    // child first if both are still there.
    EXPECT_EQ(hit.collider, child->GetComponent<SphereCollider>()) << "its colliders stay as static ones";
}

TEST_F(PhysicsTest, AMovedStaticColliderFollowsItsTransform) {
    GameObject* wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
    Steps(1);
    // Moving the transform alone doesn't move the collider for queries: a step or
    // Physics::SyncTransforms has to carry the change over. The first ray below depends on that
    // delay.
    wall->transform()->SetPosition({20, 0, 5});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 10)) << "seen where the last step left it";
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 10));
    EXPECT_TRUE(Physics::Raycast({20, 0, 0}, Vector3::forward(), 10));
    wall->GetComponent<BoxCollider>()->size = {1, 1, 1};
    Physics::SyncTransforms();
    // With a width of 1 the wall around x = 20 ends at 20.5, so the ray at 21 passes it. At the
    // old width of 4 it reached 22 and would have been hit.
    EXPECT_FALSE(Physics::Raycast({21, 0, 0}, Vector3::forward(), 10)) << "a smaller box after a field change";
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(PhysicsTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    Box("Wall", {0, 0, 10}, {4, 4, 0.1f});
    GameObject* pellet = Ball("Pellet", {0, 0, 0}, 0.05f);
    Rigidbody* rb = Body(pellet, false);
    // The second step would take the pellet from z = 6 to 12, right across a wall only 0.1 thick
    // at 10. Looking at the end positions alone would miss it, so the whole path has to be
    // checked.
    rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
    rb->SetVelocity({0, 0, 300});  // 6 m per step
    Steps(10);
    EXPECT_LT(pellet->transform()->position().z, 10.0f);
}

TEST_F(PhysicsTest, AConvexMeshBodyRestsAndAConcaveOneOnlyRidesAlong) {
    Floor(0);
    auto cube = std::make_shared<TriangleMesh>();
    cube->vertices = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                      {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
    cube->triangles = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1, 3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    GameObject* hull = GameObject::Create("Hull");
    hull->transform()->SetPosition({0, 3, 0});
    auto* mc = hull->AddComponent<MeshCollider>();
    mc->SetMesh(cube);
    mc->convex = true;
    Body(hull);
    std::vector<std::string> warnings;
    // Installed after the hull is built and before the shell, so warnings from setting up the hull
    // are not collected.
    world_.logHook = [&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    };
    GameObject* shell = Box("Shell", {5, 3, 0}, {1, 1, 1});
    // The same mesh, but with `convex` left unset and next to a box of equal size: the box has to
    // do the colliding for this moving body.
    shell->AddComponent<MeshCollider>()->SetMesh(cube);
    Body(shell);
    Steps(150);
    EXPECT_NEAR(hull->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(shell->transform()->position().y, 0.5f, 0.03f) << "its box carries it";
    // Exactly one over all 150 steps, so the warning must not be repeated at each step.
    EXPECT_EQ(warnings.size(), 1u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 0.2f}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 0.03f);
}

TEST_F(PhysicsTest, ScaleReachesTheShapesAndTheBounds) {
    GameObject* o = Box("Box", {0, 0, 0}, {1, 2, 1});
    o->GetComponent<BoxCollider>()->center = {0, 1, 0};
    // Scale applies to the collider's centre as well as its size: (0, 1, 0) becomes (0, 2, 0) and
    // (1, 2, 1) becomes (2, 4, 2). The top is therefore at 2 + 4 / 2 = 4, where the ray lands.
    o->transform()->SetLocalScale({2, 2, 2});
    Physics::SyncTransforms();
    const Bounds b = o->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR((b.center - Vector3(0, 2, 0)).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR((b.size() - Vector3(2, 4, 2)).magnitude(), 0.0f, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
}

TEST_F(PhysicsTest, ATriggerOnAKinematicBodyFollowsIt) {
    GameObject* sensorCar = GameObject::Create("Car");
    GameObject* sensor = Box("Sensor", {0, 0, 0}, {2, 2, 2});
    sensor->GetComponent<BoxCollider>()->isTrigger = true;
    sensor->transform()->SetParent(sensorCar->transform());
    Body(sensorCar)->isKinematic = true;
    GameObject* post = Ball("Post", {10, 0, 0}, 0.5f);
    // Both bodies are kinematic, so the trigger has to report a pair in which neither side is
    // dynamic.
    Body(post, false)->isKinematic = true;
    // The log sits on the car, which holds the body, and not on the sensor child with the
    // collider, so the event has to arrive at the body's object.
    auto events = sensorCar->AddComponent<ContactLog>()->events;
    Steps(2);
    EXPECT_TRUE(events->empty());
    sensorCar->transform()->SetPosition({10, 0, 0});
    Steps(2);
    // The sensor now spans 9 to 11 around the post. Comparing the whole list also shows that the
    // second step adds no further enter event.
    EXPECT_EQ(*events, std::vector<std::string>{"TriggerEnter Post"});
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST(PhysicsWorlds, EachWorldHasItsOwnPhysics) {
    World a, b;
    GameObject* crateA = nullptr;
    GameObject* crateB = nullptr;
    {
        // While a scope lives, GameObject::Create and the static Physics calls act on its world.
        // The two blocks keep the setups apart, and the steps below run with no scope in place.
        WorldScope scope(a);
        GameObject::Create("Floor")->AddComponent<BoxCollider>()->size = {50, 1, 50};
        crateA = GameObject::Create("Crate");
        crateA->transform()->SetPosition({0, 3, 0});
        crateA->AddComponent<BoxCollider>();
        crateA->AddComponent<Rigidbody>();
        Physics::IgnoreLayerCollision(0, 0, false);
    }
    {
        WorldScope scope(b);
        crateB = GameObject::Create("Crate");
        crateB->transform()->SetPosition({0, 3, 0});
        crateB->AddComponent<BoxCollider>();
        crateB->AddComponent<Rigidbody>();
        Physics::SetGravity({0, -1, 0});
    }
    for (int i = 0; i < 100; ++i) {
        a.Step(0.02f);
        b.Step(0.02f);
    }
    // The floor is 1 thick and centred at 0, so its top is at 0.5. Half of a crate of default size
    // 1 on top of that gives 1.0.
    EXPECT_NEAR(crateA->transform()->position().y, 1.0f, 0.03f) << "rests on its own world's floor";
    // 100 steps are 2 s, so a gravity of 1 gives a fall of 0.5 * 1 * 2^2 = 2. Adding up the speed
    // step by step gives 2.02, which is within the tolerance.
    EXPECT_NEAR(crateB->transform()->position().y, 3.0f - 0.5f * 4.0f, 0.05f) << "no floor, its own gravity";
}

}  // namespace
}  // namespace engine::test
