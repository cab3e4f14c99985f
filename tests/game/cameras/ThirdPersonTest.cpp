// The over-the-shoulder camera: wall avoidance in and out, the pitch stops, the turn per
// drag, the aim points, the near clip plane and its records.
#include <gtest/gtest.h>

#include <cmath>

#include "../controls/MatchControlsWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/cameras/TPSCamera.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/GameInputController.h"

using namespace game;
using engine::Vector2;
using engine::Vector3;
using gametest::MatchControlsWorld;

namespace {

TPSCamSettings Record(CamMode mode, float distance) {
    TPSCamSettings s;
    s.mode = mode;
    s.normalDistanceFromPivotToCamera = distance;
    return s;
}

struct ThirdPersonFixture : ::testing::Test {
    MatchControlsWorld w{{.phone = false}};
    engine::WorldScope scope{*w.world};
    void SetUp() override {
        ASSERT_TRUE(w.input && w.tps && w.fps);
        w.tps->SetSettingsList({Record(CamMode::TPSnear, 1), Record(CamMode::TPSnormal, 3)});
        w.input->ChangeCameraType();
        ASSERT_TRUE(w.tps->enabled());
        w.Frames(60);
    }
    float Distance() const { return Vector3::Distance(w.camera->transform()->position(), w.tps->pivot->position()); }
};

TEST_F(ThirdPersonFixture, AWallPullsTheCameraInFastAndItEasesBackOut) {
    ASSERT_NEAR(Distance(), 1.0f, 0.01f);
    // A wall half a unit behind the pivot, across the whole view.
    const Vector3 p = w.tps->pivot->position();
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->transform()->SetPosition({p.x, p.y, p.z - 0.55f});
    wall->AddComponent<engine::BoxCollider>()->size = {10, 10, 0.1f};
    engine::Physics::SyncTransforms();

    float nearest = 1, farthestClip = 0, nearestClip = 1;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            w.Frames(1);
            nearest = std::min(nearest, Distance());
            farthestClip = std::max(farthestClip, w.camera->nearClipPlane);
            nearestClip = std::min(nearestClip, w.camera->nearClipPlane);
        }
    };
    frames(8);  // about 0.13 s: most of the way in
    EXPECT_LT(Distance(), 0.75f);
    frames(30);
    EXPECT_NEAR(Distance(), 0.5f, 0.03f);
    EXPECT_NEAR(w.camera->nearClipPlane, 0.15f, 0.01f);

    engine::DestroyImmediate(wall);
    engine::Physics::SyncTransforms();
    frames(8);  // the same time: only a little of the way out
    EXPECT_LT(Distance(), 0.65f);
    EXPECT_GT(Distance(), 0.5f);
    frames(60);
    EXPECT_NEAR(Distance(), 1.0f, 0.02f);
    EXPECT_GE(nearestClip, 0.05f);
    EXPECT_LE(farthestClip, 0.3f);
}

TEST_F(ThirdPersonFixture, WithNothingUnderTheCrosshairTheGunAndBulletsAimFarAlongTheRay) {
    w.tps->LayerCast = static_cast<int>(engine::LayerMask::GetMask({"Vehicle"}).value);  // nothing there
    w.Frames(2);
    const engine::Ray ray = w.camera->ScreenPointToRay({640, 360, 0});
    const Vector3 gun = ray.origin + ray.direction * 1000.0f, bullet = ray.origin + ray.direction * 300.0f;
    EXPECT_LT(Vector3::Distance(w.tps->gunTargetPoint, gun), 0.01f);
    EXPECT_LT(Vector3::Distance(w.tps->bulletTargetPoint, bullet), 0.01f);
    const engine::Transform* cam = w.camera->transform();
    EXPECT_LT(Vector3::Distance(w.player->TargetAndLookPoint, cam->position() + cam->forward() * 10.0f), 1e-3f);
    // With the floor counted, the aim ray meets it.
    w.tps->LayerCast = static_cast<int>(engine::LayerMask::GetMask({"Ground"}).value);
    w.Frames(1);
    EXPECT_NEAR(w.tps->bulletTargetPoint.y, 0.0f, 0.01f);
    EXPECT_EQ(w.tps->gunTargetPoint, w.tps->bulletTargetPoint);
}

TEST_F(ThirdPersonFixture, DraggingOnAtThePitchStopIsNotStoredUp) {
    w.input->mouseDelta = {0, -200};  // down, frame after frame
    w.Frames(90);
    const float stopped = w.tps->bigMouseDelta.y;
    w.Frames(30);
    EXPECT_FLOAT_EQ(w.tps->bigMouseDelta.y, stopped);
    EXPECT_GE(w.tps->pivot->localEulerAngles().x, 75.0f);
    w.input->mouseDelta = {0, 50};  // back up: taken at once
    w.Frames(1);
    EXPECT_NEAR(w.tps->bigMouseDelta.y - stopped, 50 * 0.55f, 1e-3f);
    w.input->mouseDelta = {};
}

TEST_F(ThirdPersonFixture, AScreenWidthOfAccumulatedDragTurnsBySensitivityTimes360) {
    const float startYaw = w.tps->pivotParent->eulerAngles().y;
    // 1280 pixels of accumulated drag, after the 0.55 share of each frame's movement.
    for (int i = 0; i < 20; ++i) {
        w.input->mouseDelta = {1280.0f / 0.55f / 20, 0};
        w.Frames(1);
    }
    w.input->mouseDelta = {};
    w.Frames(60);
    const float turned = w.tps->pivotParent->eulerAngles().y - startYaw;
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, turned), engine::Mathf::DeltaAngle(0, 1.38f * 360), 0.05f);
}

TEST_F(ThirdPersonFixture, RecordsSwitchOnlyToWhatTheListHas) {
    EXPECT_EQ(w.tps->currentSettings.mode, CamMode::TPSnear);
    w.tps->ToggleModes();
    EXPECT_EQ(w.tps->currentSettings.mode, CamMode::TPSnormal);
    w.Frames(120);
    EXPECT_NEAR(Distance(), 3.0f, 0.02f);

    // No far record: switching there keeps the current one.
    w.tps->SetSettingsList({Record(CamMode::TPSnear, 1.5f)});
    w.tps->SwitchMode(CamMode::TPSnormal);
    EXPECT_EQ(w.tps->currentSettings.mode, CamMode::TPSnear);

    // An unset near record: toggling does nothing, and the near plane is the nearest, not NaN.
    w.tps->SetSettingsList({Record(CamMode::TPSnear, 0), Record(CamMode::TPSnormal, 3)});
    w.tps->ToggleModes();
    EXPECT_EQ(w.tps->currentSettings.mode, CamMode::TPSnear);
    w.Frames(2);
    EXPECT_FLOAT_EQ(w.camera->nearClipPlane, 0.05f);
}

TEST_F(ThirdPersonFixture, AListWithoutANearRecordLeavesTheCameraStill) {
    w.tps->SetSettingsList({Record(CamMode::TPSnormal, 3)});
    EXPECT_FALSE(w.tps->hasCurrentSettings);
    const Vector3 before = w.camera->transform()->position();
    w.player->transform()->SetPosition({5, 0.1f, 5});
    w.Frames(10);
    EXPECT_EQ(w.camera->transform()->position(), before);
    // A list with one brings it back to work.
    w.tps->SetSettingsList({Record(CamMode::TPSnear, 1)});
    w.Frames(60);
    EXPECT_NEAR(Distance(), 1.0f, 0.02f);
}

}  // namespace
