// The character controller: steps, walls, slopes, the grounded flag, and what it does not push.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Mathf.h"

namespace engine::test {
namespace {

constexpr float Skin = 0.08f;  // the default skin width: feet rest this far above the ground

// One case of StepTest: a step of stepHeight metres, met by a controller whose stepOffset is the
// highest step it may climb.
struct StepCase {
    float stepHeight;
    float stepOffset;
    bool climbs;
};

class StepTest : public PhysicsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, ClimbsStepsUpToTheStepOffset) {
    // The box is centred at half its height, so it stands on the floor and its top lies at
    // stepHeight. It spans x = 2 to 10, and the 6 m walk (120 frames of 0.05) ends on top of it
    // when nothing blocks the way.
    const StepCase& c = GetParam();
    Floor(0);
    Box("Step", {6, c.stepHeight / 2, 0}, {8, c.stepHeight, 8});  // its face at x = 2
    CharacterController* cc = Controller({0, Skin, 0});
    cc->stepOffset = c.stepOffset;
    Walk(cc, {0.05f, 0, 0}, 120);  // 2.5 m/s for 2.4 s
    const Vector3 p = cc->transform()->position();
    if (c.climbs) {
        EXPECT_GT(p.x, 4.0f);
        // Feet rest a skin width above whatever carries them: on the 0.3 m step that is 0.3 + 0.08
        // = 0.38.
        EXPECT_NEAR(Feet(cc), c.stepHeight + Skin, 0.02f);
    } else {
        // The capsule's side stops a skin width short of the face, so its centre stays radius +
        // 0.08 before x = 2.
        EXPECT_NEAR(p.x, 2.0f - cc->radius - Skin, 0.05f) << "stopped at the step's face";
        EXPECT_NEAR(Feet(cc), Skin, 0.02f);
        EXPECT_TRUE(HasAny(cc->collisionFlags, CollisionFlags::Sides));
    }
    EXPECT_TRUE(cc->isGrounded);
}

INSTANTIATE_TEST_SUITE_P(Heights, StepTest,
                         ::testing::Values(StepCase{0.3f, 0.4f, true}, StepCase{0.5f, 0.4f, false},
                                           StepCase{0.15f, 0.3f, true}, StepCase{0.35f, 0.3f, false},
                                           StepCase{0.3f, 0.0f, false}));

TEST_F(PhysicsTest, SlidesAlongAWallHitAtFortyFiveDegrees) {
    Floor(0);
    Box("Wall", {2.5f, 1, 0}, {1, 2, 40});  // its face at x = 2
    CharacterController* cc = Controller({0, Skin, 0});
    const float d = 0.1f / std::sqrt(2.0f);  // 0.1 m per frame at 45 degrees
    // 30 frames ask for 30 * 0.0707 = 2.12 m along x, more than the way to the wall whatever the
    // radius, so the slide has begun before the measuring starts.
    Walk(cc, {d, 0, d}, 30);
    ASSERT_TRUE(HasAny(cc->collisionFlags, CollisionFlags::Sides)) << "it reached the wall";
    // Measured from here, after contact, the z distance holds sliding alone: 20 * 0.0707 = 1.41 m.
    const Vector3 before = cc->transform()->position();
    Walk(cc, {d, 0, d}, 20);
    const Vector3 after = cc->transform()->position();
    EXPECT_NEAR(after.x, 2.0f - cc->radius - Skin, 0.01f) << "kept at the skin distance from the wall";
    EXPECT_NEAR(after.z - before.z, 20 * d, 0.05f) << "the motion along the wall is kept";
    // The velocity reports the motion that took place, not the one asked for: z keeps 0.0707 /
    // 0.02 = 3.54 m/s, while x drops to 0 although each frame still pushes into the wall.
    EXPECT_NEAR(cc->velocity.z, d / 0.02f, 0.05f);
    EXPECT_NEAR(cc->velocity.x, 0.0f, 0.05f);
    EXPECT_TRUE(cc->isGrounded);
}

// One case of SlopeTest: a ramp of the given angle and the steepest angle the controller accepts.
struct SlopeCase {
    float angle;       // degrees
    float slopeLimit;  // degrees
    bool climbs;
};

class SlopeTest : public PhysicsTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, ClimbsOnlySlopesWithinTheLimit) {
    const SlopeCase& c = GetParam();
    Floor(0);
    // A ramp rising along +X from x = 1, as a triangle mesh.
    const float rise = 8 * std::tan(c.angle * Mathf::Deg2Rad);
    // The ramp is 8 m long in x, so it rises 8 * tan(30) = 4.6 m at 30 degrees and 13.9 m at 60.
    // Both triangles are wound so that their edge cross product points up and back towards the
    // walker.
    auto ramp = std::make_shared<TriangleMesh>();
    ramp->vertices = {{1, 0, -5}, {1, 0, 5}, {9, rise, 5}, {9, rise, -5}};
    ramp->triangles = {0, 1, 2, 0, 2, 3};
    GameObject* slope = GameObject::Create("Ramp");
    slope->AddComponent<MeshCollider>()->SetMesh(ramp);
    CharacterController* cc = Controller({0, Skin, 0});
    cc->slopeLimit = c.slopeLimit;
    cc->stepOffset = 0.3f;
    // The walk asks for 5 m, of which the first metre is flat floor; the rest is ample for a climb
    // above 1 m on the ramps that are allowed.
    Walk(cc, {0.05f, 0, 0}, 100);
    if (c.climbs) {
        EXPECT_GT(Feet(cc), 1.0f);
        EXPECT_TRUE(cc->isGrounded);
    } else {
        // The step offset must not carry the controller up a ramp that is too steep by taking it
        // as a series of small steps, so the feet have to stay below one single step.
        EXPECT_LT(Feet(cc), cc->stepOffset) << "stayed at the foot of the slope";
        EXPECT_LT(cc->transform()->position().x, 1.0f);
    }
}

// 40 and 50 degrees bracket the limit of 45. The 60 degree ramp appears twice, refused at 45 and
// climbed at 70, which shows that the controller's own limit decides and not a fixed angle.
INSTANTIATE_TEST_SUITE_P(Angles, SlopeTest,
                         ::testing::Values(SlopeCase{60, 45, false}, SlopeCase{30, 45, true}, SlopeCase{50, 45, false},
                                           SlopeCase{40, 45, true}, SlopeCase{60, 70, true}));

// One case of GroundedTest: a start, a motion repeated for some frames, and the state expected
// after the last of them.
struct GroundCase {
    const char* name;
    Vector3 feet;     // where the controller starts (the floor's top is at 0, a ledge ends at x = 3)
    Vector3 motion;   // per frame, besides the downward push
    int frames;
    bool grounded;
};

class GroundedTest : public PhysicsTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundedTest, IsGroundedExactlyWhenStanding) {
    const GroundCase& c = GetParam();
    // The ledge spans x = -3 to 3 with its top at 0. The pit's top lies at -10, far enough down
    // that the controller that walks off is still falling when its frames run out.
    Box("Ledge", {0, -0.5f, 0}, {6, 1, 6});
    Box("Pit", {0, -10.5f, 0}, {100, 1, 100});
    CharacterController* cc = Controller(c.feet);
    Walk(cc, c.motion, c.frames);
    // Both answers describe the last move alone, and they must agree: the Below flag is set
    // exactly when isGrounded is.
    EXPECT_EQ(cc->isGrounded, c.grounded) << c.name << " at " << Feet(cc);
    EXPECT_EQ(HasAny(cc->collisionFlags, CollisionFlags::Below), c.grounded);
}

// Starting 0.01 too high still counts as standing after one frame, as the downward push closes the
// gap. Walking off goes from x = 2 to 2 + 15 * 0.1 = 3.5, past the edge at 3. The jump rises
// faster than the push pulls down, so the ground is let go at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroundedTest,
    ::testing::Values(GroundCase{"standing", {0, Skin, 0}, {}, 5, true},
                      GroundCase{"standing a little high", {0, Skin + 0.01f, 0}, {}, 1, true},
                      GroundCase{"walking", {0, Skin, 0}, {0.02f, 0, 0}, 20, true},
                      GroundCase{"in the air", {0, 3, 0}, {}, 5, false},
                      GroundCase{"landed", {0, 1, 0}, {}, 30, true},
                      GroundCase{"walked off the ledge", {2, Skin, 0}, {0.1f, 0, 0}, 15, false},
                      GroundCase{"jumping", {0, Skin, 0}, {0, 0.3f, 0}, 3, false}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the
        // spaces of the readable name are replaced.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(PhysicsTest, GroundedTurnsOnInTheFrameOfLanding) {
    Floor(0);
    CharacterController* cc = Controller({0, 2, 0});
    // The test integrates gravity itself because Move applies just the motion it is given. The
    // speed grows by 0.196 m/s a frame, so the 1.92 m down to the skin height take about 31
    // frames, well inside the limit of 60.
    float speed = 0;
    int landedAt = -1;
    for (int frame = 0; frame < 60 && landedAt < 0; ++frame) {
        world_.Step(0.02f);
        speed += 9.81f * 0.02f;
        const float before = Feet(cc);
        cc->Move({0, -speed * 0.02f, 0});
        // The loop ends at the first grounded frame. In each frame before it the feet must have
        // sunk, so a controller that hangs in the air without being grounded fails too.
        if (cc->isGrounded) landedAt = frame;
        else ASSERT_GT(before - Feet(cc), 0.0f) << "falling freely until it lands";
    }
    ASSERT_GE(landedAt, 0);
    // The last move asks for more than the distance left and is cut short at the skin height.
    EXPECT_NEAR(Feet(cc), Skin, 0.01f);
}

TEST_F(PhysicsTest, AHitCeilingReportsAbove) {
    Floor(0);
    Box("Ceiling", {0, 2.6f, 0}, {10, 0.2f, 10});  // underside at 2.5
    CharacterController* cc = Controller({0, Skin, 0});
    world_.Step(0.02f);
    // The move asks for 1 m but has room for 0.34: the head, 2 m above the position, stops at 2.5
    // - 0.08 = 2.42.
    EXPECT_TRUE(HasAny(cc->Move({0, 1, 0}), CollisionFlags::Above));
    EXPECT_NEAR(cc->transform()->position().y + 2, 2.5f - Skin, 0.01f);
}

TEST_F(PhysicsTest, TheControllerIsNotPushedByBodies) {
    Floor(0);
    CharacterController* cc = Controller({0, Skin, 0});
    GameObject* crate = Box("Crate", {-4, 1, 0}, {0.5f, 0.5f, 0.5f});
    // Without gravity the crate flies level at 10 m/s. Unhindered it would cover 8 m in the 40
    // steps and end at x = 4, so a final x below -0.5 means the controller stopped it.
    Rigidbody* rb = Body(crate, false);
    rb->SetVelocity({10, 0, 0});
    const Vector3 start = cc->transform()->position();
    for (int i = 0; i < 40; ++i) {
        world_.Step(0.02f);
        cc->Move(Vector3(0, -0.05f, 0));
    }
    EXPECT_NEAR((cc->transform()->position() - start).magnitude(), 0.0f, 1e-3f);
    EXPECT_LT(crate->transform()->position().x, -0.5f) << "the crate bounced off";
}

TEST_F(PhysicsTest, TheControllerPushesNothing) {
    Floor(0);
    CharacterController* cc = Controller({0, Skin, 0});
    GameObject* crate = Box("Crate", {3, 0.5f, 0}, {1, 1, 1});
    Body(crate);
    // The crate settles first, so that its own small movements on the floor are not taken for a
    // push.
    Steps(20);
    const Vector3 crateAt = crate->transform()->position();
    // The walk asks for 4 m, but the crate's near face is at x = 2.5. Even a loose body blocks the
    // controller like a wall.
    Walk(cc, {0.05f, 0, 0}, 80);
    EXPECT_NEAR((crate->transform()->position() - crateAt).magnitude(), 0.0f, 0.01f);
    EXPECT_NEAR(cc->transform()->position().x, 2.5f - cc->radius - Skin, 0.02f);
    EXPECT_TRUE(HasAny(cc->collisionFlags, CollisionFlags::Sides));
}

TEST_F(PhysicsTest, TheControllerEntersTriggersAndIsHitByRays) {
    Floor(0);
    GameObject* zone = Box("Zone", {3, 1, 0}, {1, 2, 4});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    // The handle to the event list is fetched once; what the log adds during the walk can be read
    // through it afterwards.
    auto zoneEvents = zone->AddComponent<ContactLog>()->events;
    CharacterController* cc = Controller({0, Skin, 0});
    auto ccEvents = cc->gameObject()->AddComponent<ContactLog>()->events;
    Walk(cc, {0.1f, 0, 0}, 60);
    Steps(1);
    EXPECT_EQ(*zoneEvents, (std::vector<std::string>{"TriggerEnter Character", "TriggerExit Character"}));
    EXPECT_EQ(*ccEvents, (std::vector<std::string>{"TriggerEnter Zone", "TriggerExit Zone"}));
    EXPECT_GT(cc->transform()->position().x, 4.0f) << "a trigger does not block";
    RaycastHit hit;
    // The position is at the feet, so the ray starts at half the body's height, 5 m behind it in
    // z. It reports the controller itself, which is a collider in its own right.
    ASSERT_TRUE(Physics::Raycast(cc->transform()->position() + Vector3(0, 1, -5), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, cc);
}

TEST_F(PhysicsTest, SimpleMoveFallsAndWalks) {
    Floor(0);
    CharacterController* cc = Controller({0, 1, 0});
    for (int i = 0; i < 50; ++i) {
        world_.Step(0.02f);
        // SimpleMove takes a speed in metres per second, not a distance per frame: 1 m/s for 50
        // frames of 0.02 s gives x = 1. The 5 upwards is ignored and the fall is added by the
        // call, or the controller would not land.
        cc->SimpleMove({1, 5, 0});
    }
    EXPECT_TRUE(cc->isGrounded);
    EXPECT_NEAR(Feet(cc), Skin, 0.01f);
    EXPECT_NEAR(cc->transform()->position().x, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, ATeleportedControllerMovesFromWhereItWasPut) {
    Floor(0);
    CharacterController* cc = Controller({0, Skin, 0});
    // These frames leave the controller grounded near the origin. After the teleport neither that
    // place nor that grounded state may carry over: one frame later it is falling from y = 5 at
    // its new x.
    Walk(cc, {}, 2);
    cc->transform()->SetPosition({30, 5, 30});
    Walk(cc, {}, 1);
    EXPECT_FALSE(cc->isGrounded);
    EXPECT_NEAR(cc->transform()->position().x, 30.0f, 1e-4f);
    EXPECT_LT(Feet(cc), 5.0f);
}

}  // namespace
}  // namespace engine::test
