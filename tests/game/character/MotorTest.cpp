/*
 * Drives one locally owned character through a real world in fixed 1/60 s frames and checks its
 * falling, jumping, turning, shooting, grenades, walking and fuel pickup. The fixture puts down a
 * floor, then the GameController, then the character, and runs 40 frames so that a test begins
 * with the character at rest. A test then sets fields or calls methods on the motor, advances the
 * world with Frames and reads the fields back. World time passes only inside Frames, so the
 * expected numbers follow from the frame count.
 */
#include <gtest/gtest.h>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/character/CharacterMotor.h"
#include "game/match/GameController.h"
#include "game/weapons/PlayerWeaponManager.h"

using namespace game;
using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60;

// One character on a wide floor, in a world with no network: every view is ours.
struct MotorFixture : ::testing::Test {
    // Members are built from top to bottom and destroyed in reverse: the world needs the profile's
    // path, and the scope needs the world. Keep this order.
    gametest::TempProfile profile;
    std::unique_ptr<engine::World> world = gametest::MakeLocalWorld(profile.path);
    engine::WorldScope scope{*world};
    CharacterMotor* motor = nullptr;
    GameController* controller = nullptr;

    void SetUp() override {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
        // The box is 1 high and centred at -0.5, so its top face lies at y = 0.
        floor->transform()->SetPosition({0, -0.5f, 0});
        controller = engine::GameObject::Create("GameController")->AddComponent<GameController>();
        motor = Spawn({0, 0.1f, 0});
        Frames(40);  // start-up and settling on the floor
    }
    CharacterMotor* Spawn(Vector3 at) {
        engine::GameObject* o = engine::Templates::Instantiate("Ranger", at, engine::Quaternion::identity());
        return o ? o->GetComponent<CharacterMotor>() : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    float Heading() const { return motor->transform()->eulerAngles().y; }
};

// Gravity of 20 reaches the cap of 30 after 1.5 s. In the 5 s of the loop the fall covers about
// 22.5 + 30 * 3.5 = 127.5 m, so from 400 m the character is still in the air at the end.
TEST_F(MotorFixture, FallingNeverExceedsTheSpeedCap) {
    motor->transform()->SetPosition({0, 400, 0});
    float fastest = 0;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        fastest = std::min(fastest, motor->vertVelocity);
    }
    EXPECT_FLOAT_EQ(fastest, -30.0f);
    EXPECT_FALSE(motor->IsGrounded());
}

// On the ground, -0.5 carries over and gains a frame of gravity, giving about -0.833. The faster
// -5 is cleared first and ends at about -0.333.
TEST_F(MotorFixture, LandingSpeedsAboveMinusOneAreKept) {
    ASSERT_TRUE(motor->IsGrounded());
    motor->vertVelocity = -0.5f;
    Frames(1);
    EXPECT_NEAR(motor->vertVelocity, -0.5f - 20.0f * kFrame, 1e-4f);
    motor->vertVelocity = -5.0f;
    Frames(1);
    EXPECT_NEAR(motor->vertVelocity, -20.0f * kFrame, 1e-4f);  // zeroed, then this frame's gravity
    EXPECT_TRUE(motor->IsGrounded());
}

// Frames from a drop at height 3 until the first grounded frame.
int FramesToLand(MotorFixture& f) {
    f.motor->transform()->SetPosition({0, 3, 0});
    // Both drops start from height 3 with zero speed, so the frame count measured here also holds
    // for the second drop.
    f.motor->vertVelocity = 0;
    f.Frames(1);
    int n = 1;
    // The limit of 600 frames, 10 s, ends the loop if the character never lands.
    while (!f.motor->IsGrounded() && n < 600) {
        f.Frames(1);
        ++n;
    }
    return n;
}

struct JumpBufferCase {
    int framesEarly;
    bool jumps;
};
class JumpBuffer : public MotorFixture, public ::testing::WithParamInterface<JumpBufferCase> {};

TEST_P(JumpBuffer, EarlyPressIsKeptForNineFrames) {
    // A first drop without a press finds the landing frame, from which the second drop counts its
    // press backwards.
    const int land = FramesToLand(*this);
    Frames(30);
    motor->transform()->SetPosition({0, 3, 0});
    motor->vertVelocity = 0;
    float highest = -100;
    // Pressed in frame i: the press comes after that frame's movement, as the controls' Update does.
    for (int i = 1; i <= land + 20; ++i) {
        Frames(1);
        // With framesEarly 9 the press comes nine frames, 0.15 s, before landing and still counts;
        // with 10 it has lapsed. With 0 it follows the landing frame's movement, so the jump shows
        // only in a later frame, which is why the loop runs past the landing.
        if (i == land - GetParam().framesEarly) motor->Jump();
        if (i >= land) highest = std::max(highest, motor->vertVelocity);
    }
    EXPECT_EQ(highest > 5.0f, GetParam().jumps) << "landing frame " << land;
}
INSTANTIATE_TEST_SUITE_P(Cases, JumpBuffer,
                         ::testing::Values(JumpBufferCase{0, true}, JumpBufferCase{9, true},
                                           JumpBufferCase{10, false}, JumpBufferCase{14, false}),
                         [](const ::testing::TestParamInfo<JumpBufferCase>& info) {
                             return "PressedEarlyBy" + std::to_string(info.param.framesEarly);
                         });

TEST_F(MotorFixture, ThirdPersonShotTurnsFirst) {
    controller->cameraMode = CameraMode::TPS;
    motor->TargetAndLookPoint = motor->transform()->position() + Vector3{10, 0, 0};  // 90 degrees to the right
    motor->StartShoot();
    EXPECT_FALSE(motor->isNowShooting);
    int frames = 0;
    // The shot waits for the turn, so frames are stepped until it starts, with 60 as a limit.
    while (!motor->isNowShooting && frames < 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(motor->isNowShooting);
    // 90 degrees at 600 degrees a second is 9 frames of 1/60 s.
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 11);
    EXPECT_NEAR(Heading(), 90.0f, 1.0f);
}

// The target is the same 90 degrees away as in the third-person test, but no frame runs between
// the call and the check.
TEST_F(MotorFixture, FirstPersonShotStartsAtOnce) {
    controller->cameraMode = CameraMode::FPS;
    motor->TargetAndLookPoint = motor->transform()->position() + Vector3{10, 0, 0};
    motor->StartShoot();
    EXPECT_TRUE(motor->isNowShooting);
}

// From 359 to 1 is 2 degrees, not 358. At 10 degrees a frame the short way fits in two frames,
// while the long way would take about 36.
TEST_F(MotorFixture, HeadingsCompareAcrossZero) {
    motor->transform()->SetRotation(engine::Quaternion::Euler(0, 359, 0));
    const Vector3 p = motor->transform()->position();
    motor->TargetAndLookPoint = p + engine::Quaternion::Euler(0, 1, 0) * Vector3{0, 0, 10};
    EXPECT_NEAR(motor->HorizontalDeltaAngleToTarget(), 2.0f, 0.05f);
    controller->cameraMode = CameraMode::TPS;
    motor->StartShoot();
    Frames(2);
    EXPECT_TRUE(motor->isNowShooting);
}

TEST_F(MotorFixture, ShootDurationGatesRestarts) {
    auto* weapon = motor->gameObject()->AddComponent<BaseWeaponScript>();
    weapon->shootDuration = 0.5f;
    motor->playerWeaponManager()->CurrentWeapon = weapon;
    motor->StartShoot();
    ASSERT_TRUE(motor->isNowShooting);
    motor->StopShooting();
    Frames(6);
    motor->StartShoot();
    EXPECT_FALSE(motor->isNowShooting);  // 0.1 s after the last start
    Frames(30);
    motor->StartShoot();
    EXPECT_TRUE(motor->isNowShooting);
    weapon->isReloading = true;
    motor->StopShooting();
    // 40 frames are about 0.67 s, longer than the 0.5 s duration, so only the reload can refuse
    // this start.
    Frames(40);
    motor->StartShoot();
    EXPECT_FALSE(motor->isNowShooting);  // never while reloading
}

TEST_F(MotorFixture, GrenadesNeedACount) {
    PlayerWeaponManager* weapons = motor->playerWeaponManager();
    weapons->grenadesCount = 0;
    motor->ThrowGrenade();
    EXPECT_EQ(weapons->grenadesCount, 0);
    weapons->smokeGrenadesCount = 1;
    motor->ThrowSmokeGrenade();
    // The second throw finds a count of 0 and must leave it there instead of going to -1.
    motor->ThrowSmokeGrenade();
    EXPECT_EQ(weapons->smokeGrenadesCount, 0);
}

TEST_F(MotorFixture, WalksAtTheStickSpeed) {
    const Vector3 start = motor->transform()->position();
    motor->moveNormalDir = {0, 0.5f};
    // 60 frames are one second, so the distance walked in metres equals the speed.
    Frames(60);
    const float walked = (motor->transform()->position() - start).magnitude();
    EXPECT_NEAR(walked, 0.5f * motor->SpeedValue, 0.15f);  // half tilt, half speed
}

TEST_F(MotorFixture, FuelPickupVanishesOnTouch) {
    engine::GameObject* fuel = engine::GameObject::Create("JPFuel0");
    fuel->tag = "JPFuel";
    fuel->AddComponent<engine::BoxCollider>()->isTrigger = true;
    fuel->transform()->SetPosition(motor->transform()->position() + Vector3{0, 1, 0});
    // The Ref turns false once its object is destroyed, which the raw pointer could not show.
    engine::Ref<engine::GameObject> ref = fuel;
    Frames(5);
    EXPECT_FALSE(ref);
}

}  // namespace
