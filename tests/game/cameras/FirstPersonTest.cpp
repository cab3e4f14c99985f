// The first-person camera: the body and spine follow the look angles, the aim point, the
// sniper zoom and automatic shooting over enemies.
#include <gtest/gtest.h>

#include "../controls/MatchControlsWorld.h"
#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"
#include "game/cameras/AimCrosshair.h"
#include "game/cameras/CharacterRig.h"
#include "game/cameras/FPSCamera.h"
#include "game/cameras/TPSCamera.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterMotor.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/controls/GameInputController.h"
#include "game/match/GameController.h"

using namespace game;
using engine::Vector2;
using engine::Vector3;
using gametest::MatchControlsWorld;

namespace {

// The tests set look angles or game state on a ready-made match world, run whole frames, and then
// read the camera, body, spine and weapon state that result. Look only stores the angles; nothing
// turns until Frames runs, so each check follows at least one frame. The first-person camera must
// be enabled and updating at the start, and a fatal failure in SetUp keeps the test body from
// running on null pointers.
struct FirstPersonFixture : ::testing::Test {
    MatchControlsWorld w{{.phone = false}};
    engine::WorldScope scope{*w.world};
    void SetUp() override { ASSERT_TRUE(w.input && w.fps && w.fps->enabled() && w.fps->allowUpdate); }
    void Look(float yaw, float pitch) { w.input->moveOffset = {yaw, pitch}; }
};

TEST_F(FirstPersonFixture, TheCameraSitsOnThePivotAndTheBodyFollowsTheLook) {
    EXPECT_EQ(w.camera->transform()->parent(), CharacterRig::FPSCameraPivot(w.player));
    EXPECT_EQ(w.controller->cameraMode, CameraMode::FPS);
    // Taken before the first Look, as the reference for both the lean and the return.
    const engine::Quaternion spineRest = CharacterRig::SpineBone(w.player)->localRotation();
    Look(30, 20);
    w.Frames(1);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(w.player->transform()->eulerAngles().y, 30), 0, 1e-3f);
    // Up is up: the view tilts up by the pitch, the spine leans back with it.
    const Vector3 f = w.camera->transform()->forward();
    // The forward vector has unit length, so its y is the sine of the pitch: 0.342 for 20 degrees.
    EXPECT_NEAR(std::asin(f.y) * engine::Mathf::Rad2Deg, 20.0f, 0.01f);
    const engine::Quaternion spine = CharacterRig::SpineBone(w.player)->localRotation();
    EXPECT_NEAR(engine::Quaternion::Angle(spineRest, spine), 20.0f, 0.05f);
    Look(30, 0);
    w.Frames(1);
    // The spine must come back to its rest pose, so a lean that added up from frame to frame would
    // fail here.
    EXPECT_NEAR(engine::Quaternion::Angle(spineRest, CharacterRig::SpineBone(w.player)->localRotation()), 0, 0.05f);
}

TEST_F(FirstPersonFixture, WithNothingUnderTheCrosshairBulletsGoSixtyUnitsOut) {
    // Restricting the mask to vehicles leaves the aim ray nothing to hit, so the fallback distance
    // applies.
    w.fps->layerMask = static_cast<int>(engine::LayerMask::GetMask({"Vehicle"}).value);
    Look(0, 0);
    w.Frames(1);
    // The middle of the 1280x720 screen, where the crosshair is.
    const engine::Ray ray = w.camera->ScreenPointToRay({640, 360, 0});
    EXPECT_LT(Vector3::Distance(w.fps->bulletTargetPoint, ray.origin + ray.direction * 60.0f), 1e-3f);
    // The look point is a separate value from the bullet target and lies farther out on the same
    // ray, at 300 units.
    EXPECT_LT(Vector3::Distance(w.fps->GetCamLookBulletPoint(), ray.origin + ray.direction * 300.0f), 1e-3f);
}

TEST_F(FirstPersonFixture, SniperZoomNarrowsTheViewAndSlowsTheLook) {
    EXPECT_FLOAT_EQ(w.camera->fieldOfView, 65.0f);
    w.fps->EnterSniperMode();
    EXPECT_FLOAT_EQ(w.camera->fieldOfView, 65.0f) << "the pistol has no scope";
    w.player->playerWeaponManager()->SelectWeapon(std::string_view("Sniper"));
    w.Frames(1);
    w.fps->EnterSniperMode();
    EXPECT_FLOAT_EQ(w.camera->fieldOfView, 18.0f);
    // Look speed per axis while scoped: about 0.039 across and 0.069 up, against 0.25 for both
    // outside the scope.
    EXPECT_FLOAT_EQ(w.input->_inwWidthGrad, 50.0f / 1280);
    EXPECT_FLOAT_EQ(w.input->_inwHeightGrad, 50.0f / 720);
    // The same call leaves the scope when it is already on, restoring both the view and the look
    // speed.
    w.fps->EnterSniperMode();
    EXPECT_FLOAT_EQ(w.camera->fieldOfView, 65.0f);
    EXPECT_FLOAT_EQ(w.input->_inwWidthGrad, 320.0f / 1280);
    EXPECT_FLOAT_EQ(w.input->_inwHeightGrad, 320.0f / 1280);
}

// The flag is also the expected value for having a target and for the crosshair highlight.
struct AutoshootCase {
    TeamID ours, theirs;
    bool shoots;
};
// Uses WithParamInterface because TestWithParam brings its own Test base, which would clash with
// the one from the fixture.
class Autoshoot : public FirstPersonFixture, public ::testing::WithParamInterface<AutoshootCase> {};

TEST_P(Autoshoot, StartsAfterTheCrosshairRestsOnAnEnemyAndStopsWhenItLeaves) {
    w.player->myTeam = GetParam().ours;
    w.input->autoshootEnabled = true;
    Look(180, -10);  // away
    CharacterMotor* other = w.Spawn({0, 0.1f, 5}, GetParam().theirs);
    ASSERT_TRUE(other);
    // A third of a second facing away, longer than the firing delay, shows that an enemy's
    // presence alone starts nothing.
    w.Frames(20);
    ASSERT_FALSE(w.player->isNowShooting);
    Look(0, -10);  // the other's chest under the crosshair
    w.Frames(4);   // 0.067 s
    EXPECT_FALSE(w.player->isNowShooting);
    // The target and highlight appear before the shooting does; only the trigger waits.
    EXPECT_EQ(w.fps->hasTarget, GetParam().shoots);
    EXPECT_EQ(AimCrosshair::instance->highlighted(), GetParam().shoots);
    // The delay therefore ends between the fourth and fifth frame on target.
    w.Frames(1);  // 0.083 s
    EXPECT_EQ(w.player->isNowShooting, GetParam().shoots);
    w.Frames(30);
    EXPECT_EQ(w.player->isNowShooting, GetParam().shoots);
    Look(180, -10);
    // Stopping has no delay: one frame off the target ends the shooting and clears the highlight.
    w.Frames(1);
    EXPECT_FALSE(w.player->isNowShooting);
    EXPECT_FALSE(w.fps->hasTarget);
    EXPECT_FALSE(AimCrosshair::instance->highlighted());
}
// Two players without a team are enemies, while two on the same named team are not.
INSTANTIATE_TEST_SUITE_P(Cases, Autoshoot,
                         ::testing::Values(AutoshootCase{TeamID::None, TeamID::None, true},  // deathmatch
                                           AutoshootCase{TeamID::TeamA, TeamID::TeamB, true},
                                           AutoshootCase{TeamID::TeamA, TeamID::TeamA, false}));

TEST_F(FirstPersonFixture, WithoutAutomaticShootingAnEnemyIsOnlyHighlighted) {
    w.input->autoshootEnabled = false;
    // Ten degrees down over 5 units lowers the aim by about 0.88, from eye height to the chest.
    Look(0, -10);
    w.Spawn({0, 0.1f, 5}, TeamID::None);
    // Half a second, well past the delay after which automatic shooting would have begun.
    w.Frames(30);
    EXPECT_TRUE(w.fps->hasTarget);
    EXPECT_FALSE(w.player->isNowShooting);
}

}  // namespace

namespace {

TEST_F(FirstPersonFixture, SwitchingViewsKeepsTheHeading) {
    Look(30, 0);
    w.Frames(2);
    w.input->ChangeCameraType();
    ASSERT_TRUE(w.tps->enabled());
    w.Frames(30);
    // The view comes up behind the character; the body faces the aim point over the shoulder.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(w.tps->pivotParent->eulerAngles().y, 30), 0, 0.5f);
    // Kept because the body may be up to 6 degrees off the view's heading, and the switch back
    // must preserve the body's yaw, not the original 30.
    const float bodyYaw = w.player->transform()->eulerAngles().y;
    EXPECT_NEAR(engine::Mathf::DeltaAngle(bodyYaw, 30), 0, 6.0f);
    EXPECT_FLOAT_EQ(w.camera->fieldOfView, 60.0f);
    w.input->ChangeCameraType();
    ASSERT_TRUE(w.fps->enabled());
    w.Frames(2);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(w.player->transform()->eulerAngles().y, bodyYaw), 0, 0.01f);
    EXPECT_FLOAT_EQ(w.camera->fieldOfView, 65.0f);
    EXPECT_EQ(w.camera->transform()->parent(), CharacterRig::FPSCameraPivot(w.player));
}

TEST_F(FirstPersonFixture, ARespawnKeepsTheHeadingOfTheSpawnPoint) {
    Look(30, 0);
    w.Frames(2);
    // As a respawn does: the body put down facing the point's way, then the event.
    w.player->transform()->SetRotation(engine::Quaternion::Euler(0, 200, 0));
    // The look angle still holds 30 from before, so the camera has to take the new heading as its
    // base here, or the body would be turned back.
    CharacterEvents::PlayerRespawned->Raise(w.player);
    w.Frames(2);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(w.player->transform()->eulerAngles().y, 200), 0, 0.01f);
    // The look is absolute: going from 30 to 40 adds 10 degrees to the spawn heading, giving 210
    // rather than 240.
    Look(40, 0);  // and the look turns on from there
    w.Frames(1);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(w.player->transform()->eulerAngles().y, 210), 0, 0.01f);
}

}  // namespace
