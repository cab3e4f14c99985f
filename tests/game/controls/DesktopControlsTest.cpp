// The on-foot controls off a phone: keyboard walking, the mouse drag, the captured mouse,
// the keys of the legend and what the legend shows.
#include <gtest/gtest.h>

#include "MatchControlsWorld.h"
#include "engine/input/Input.h"
#include "game/cameras/FPSCamera.h"
#include "game/cameras/TPSCamera.h"
#include "game/character/CharacterMotor.h"
#include "game/character/JetPack.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "game/controls/GameInputController.h"
#include "game/controls/JoystickController.h"
#include "game/controls/MouseCapture.h"
#include "game/match/GameController.h"
#include "game/ui/match/KeyLegend.h"

using namespace game;
using engine::InputEvent;
using engine::KeyCode;
using engine::Vector2;
using gametest::MatchControlsWorld;

namespace {

struct DesktopFixture : ::testing::Test {
    MatchControlsWorld w{{.phone = false}};
    void SetUp() override { ASSERT_TRUE(w.input && w.player && !GameController::isMobile.in(*w.world)); }
    void Hold(std::initializer_list<KeyCode> keys, int frames) {
        for (KeyCode k : keys) w.Key(k, true);
        w.Frames(frames);
    }
};

struct WalkKeysCase {
    std::vector<KeyCode> keys;
    Vector2 expected;
};
class KeyboardWalking : public DesktopFixture, public ::testing::WithParamInterface<WalkKeysCase> {};

TEST_P(KeyboardWalking, DiagonalsAreNoFaster) {
    for (KeyCode k : GetParam().keys) w.Key(k, true);
    w.Frames(40);  // the axes have reached their keys
    const Vector2 v = w.player->moveNormalDir;
    EXPECT_NEAR(v.x, GetParam().expected.x, 1e-3f);
    EXPECT_NEAR(v.y, GetParam().expected.y, 1e-3f);
    EXPECT_LE(v.magnitude(), 1.0f + 1e-5f);
}
constexpr float D = 0.70710678f;
INSTANTIATE_TEST_SUITE_P(Cases, KeyboardWalking,
                         ::testing::Values(WalkKeysCase{{KeyCode::W}, {0, 1}}, WalkKeysCase{{KeyCode::W, KeyCode::D}, {D, D}},
                                           WalkKeysCase{{KeyCode::S, KeyCode::A}, {-D, -D}},
                                           WalkKeysCase{{KeyCode::UpArrow, KeyCode::LeftArrow}, {-D, D}}));

TEST_F(DesktopFixture, AMouseDragOnTheViewTurnsIt) {
    const Vector2 from{800, 450}, to{900, 450};
    w.Mouse(InputEvent::MouseMove(from));
    w.Mouse(InputEvent::MouseButton(0, true, from));
    w.Frames(1);
    EXPECT_EQ(w.input->fingerId, GameInputController::MouseFingerId);
    for (int i = 1; i <= 4; ++i) {
        w.Mouse(InputEvent::MouseMove(Vector2::Lerp(from, to, i / 4.0f)));
        w.Frames(1);
    }
    EXPECT_NEAR(w.input->moveOffset.x, 25.0f, 1e-3f);
    w.Mouse(InputEvent::MouseButton(0, false, to));
    w.Frames(1);
    EXPECT_EQ(w.input->fingerId, -1);
}

TEST_F(DesktopFixture, TheCapturedMouseLooksAndShootsUntilEscFreesIt) {
    engine::WorldScope scope(*w.world);
    w.Frames(1);
    EXPECT_TRUE(MouseCapture::wanted.get());  // a desktop match asks for the mouse
    MouseCapture::captured = true;            // as the window grants it
    w.Mouse(InputEvent::MouseMove({1, 1}));
    w.Frames(1);
    const Vector2 before = w.input->moveOffset;
    w.Mouse(InputEvent::MouseMove({1 + 40, 1 + 20}));
    w.Frames(1);
    EXPECT_NEAR(w.input->moveOffset.x - before.x, 10.0f, 1e-3f);
    EXPECT_NEAR(w.input->moveOffset.y - before.y, 5.0f, 1e-3f);
    EXPECT_EQ(w.input->mouseDelta, Vector2(40, 20));

    w.Key(KeyCode::Mouse0, true);
    w.Frames(1);
    EXPECT_TRUE(w.player->isNowShooting);
    w.Key(KeyCode::Mouse0, false);
    w.Frames(1);
    EXPECT_FALSE(w.player->isNowShooting);

    // A press that still reaches the screen is not a drag or a joystick touch.
    w.Mouse(InputEvent::MouseButton(0, true, {200, 200}));
    w.Frames(1);
    EXPECT_FALSE(w.joystick->isActive);
    w.Mouse(InputEvent::MouseButton(0, false, {200, 200}));
    w.Mouse(InputEvent::MouseButton(0, true, {800, 450}));
    w.Frames(1);
    EXPECT_EQ(w.input->fingerId, -1);
    w.Mouse(InputEvent::MouseButton(0, false, {800, 450}));

    w.Key(KeyCode::Escape, true);
    w.Frames(1);
    EXPECT_FALSE(MouseCapture::wanted.get());
}

TEST_F(DesktopFixture, KeysJumpAndSwitchTheView) {
    ASSERT_TRUE(w.player->IsGrounded());
    w.Key(KeyCode::Space, true);
    w.Frames(1);
    EXPECT_GT(w.player->vertVelocity, 5.0f);
    w.Key(KeyCode::Space, false);

    ASSERT_TRUE(w.fps->enabled());
    w.Key(KeyCode::C, true);
    w.Frames(1);
    w.Key(KeyCode::C, false);
    w.Frames(1);
    EXPECT_TRUE(w.tps->enabled());
    EXPECT_FALSE(w.fps->enabled());
    EXPECT_EQ(w.controller->cameraMode, CameraMode::TPS);
    w.Key(KeyCode::C, true);
    w.Frames(1);
    EXPECT_TRUE(w.fps->enabled());
    EXPECT_FALSE(w.tps->enabled());
    EXPECT_EQ(w.controller->cameraMode, CameraMode::FPS);
}

// Held jump flies the jetpack after 0.3 s; already in the air for a while, at once.
TEST_F(DesktopFixture, HoldingJumpFliesTheJetpackAfterAThirdOfASecond) {
    ASSERT_TRUE(w.player->IsGrounded());
    // A short press is only a jump.
    w.Key(KeyCode::Space, true);
    w.Frames(15);
    w.Key(KeyCode::Space, false);
    w.Frames(30);
    EXPECT_FALSE(w.player->isJetFlying);
    w.Seconds(2);  // landed again
    ASSERT_TRUE(w.player->IsGrounded());

    w.Key(KeyCode::Space, true);
    w.Frames(17);  // 0.28 s
    EXPECT_FALSE(w.player->isJetFlying);
    w.Frames(3);  // 0.33 s
    EXPECT_TRUE(w.player->isJetFlying);
    w.Frames(20);
    EXPECT_FLOAT_EQ(w.player->vertVelocity, 6.5f);
    w.Key(KeyCode::Space, false);
    w.Frames(1);
    EXPECT_FALSE(w.player->isJetFlying);

    // Still in the air long after the jump: the next press flies at once.
    ASSERT_GT(w.player->timeInAir, 0.12f);
    w.Key(KeyCode::Space, true);
    w.Frames(1);
    EXPECT_TRUE(w.player->isJetFlying);
    w.Key(KeyCode::Space, false);
    w.Frames(1);
    EXPECT_FALSE(w.player->isJetFlying);
}

// The controls ask the views through events; what they offer follows the view that is on.
TEST_F(DesktopFixture, TheCameraButtonsFollowTheViewThatIsOn) {
    engine::WorldScope scope(*w.world);
    ASSERT_TRUE(w.fps->enabled() && !w.tps->enabled());
    EXPECT_TRUE(w.input->IsActionAvailable(ControlAction::CameraToggle));
    EXPECT_FALSE(w.input->IsActionAvailable(ControlAction::CameraDistance));
    w.input->ChangeCameraType();
    ASSERT_TRUE(w.tps->enabled() && !w.fps->enabled());
    EXPECT_TRUE(w.input->IsActionAvailable(ControlAction::CameraToggle));
    EXPECT_TRUE(w.input->IsActionAvailable(ControlAction::CameraDistance));
    EXPECT_FALSE(w.input->IsActionAvailable(ControlAction::SniperZoom));
    // The sniper button reaches only a first-person view that is on.
    w.input->SwitchCameraToSniperMode();
    EXPECT_FALSE(w.fps->isInSniperMode);
    w.input->ChangeCameraType();
    ASSERT_TRUE(w.fps->enabled());
    // Only a gun with a scope offers the zoom.
    EXPECT_FALSE(w.input->IsActionAvailable(ControlAction::SniperZoom));
    w.player->playerWeaponManager()->SelectWeapon(std::string_view("Sniper"));
    w.Frames(1);
    EXPECT_TRUE(w.input->IsActionAvailable(ControlAction::SniperZoom));
    w.input->SwitchCameraToSniperMode();
    EXPECT_TRUE(w.fps->isInSniperMode);
}

TEST_F(DesktopFixture, TheLegendGreysWhatLaterPartsBindAndTheJetpackFliesWhileFIsHeld) {
    engine::WorldScope scope(*w.world);
    std::string legend = KeyLegend::Build(w.input);
    EXPECT_NE(legend.find("<color=#FFE08A>Space</color>  jump"), std::string::npos) << legend;
    EXPECT_NE(legend.find("<color=#FFFFFF59>R  reload</color>"), std::string::npos) << legend;
    // Our character carries a jetpack: its key and button are there.
    EXPECT_NE(legend.find("<color=#FFE08A>F (hold)</color>  jetpack"), std::string::npos) << legend;
    auto* jetButton = w.input->gameObject()->transform()->Find("MainUI/PlayerControls/JetpackButton");
    ASSERT_TRUE(jetButton);
    w.Frames(1);
    EXPECT_TRUE(jetButton->gameObject()->activeSelf());

    JetPack* jet = w.player->myJetPack.get();
    ASSERT_TRUE(jet);
    const float y0 = w.player->transform()->position().y;
    int starts = 0, stops = 0;
    GameInputController::JetpackFlightStartRequested->Subscribe([&] { ++starts; });
    GameInputController::JetpackFlightStopRequested->Subscribe([&] { ++stops; });
    w.Key(KeyCode::F, true);
    w.Frames(30);
    EXPECT_TRUE(jet->isRunning);
    EXPECT_TRUE(w.player->isJetFlying);
    EXPECT_GT(w.player->transform()->position().y, y0 + 2.5f);  // about 6.5 m/s for half a second
    w.Key(KeyCode::F, false);
    w.Frames(1);
    EXPECT_FALSE(jet->isRunning);
    EXPECT_FALSE(w.player->isJetFlying);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
}

}  // namespace
