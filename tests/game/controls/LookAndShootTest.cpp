// The look drag and the shoot button on a phone: touches on the real match screen.
#include <gtest/gtest.h>

#include "MatchControlsWorld.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Toggle.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/GameInputController.h"
#include "game/controls/JoystickController.h"
#include "game/data/StorageController.h"
#include "game/match/GameController.h"
#include "game/weapons/PlayerWeaponManager.h"

namespace gametest {
// Counts what the character asks of its gun.
class RecordingWeapon : public game::BaseWeaponScript {
    ENGINE_COMPONENT(RecordingWeapon, game::BaseWeaponScript)
    int starts = 0, stops = 0;
    // The overrides only count, so a test sees exactly how often the character called them and no
    // shot is simulated.
    void StartShooting() override { ++starts; }
    void StopShooting() override { ++stops; }
};
ENGINE_REGISTER(RecordingWeapon) {}
}  // namespace gametest

using namespace game;
using engine::Vector2;
using gametest::MatchControlsWorld;

namespace {

// A point on the open look area, away from the joystick and the buttons, with room to drag 100
// pixels to the right.
constexpr Vector2 Look{800, 450};
constexpr Vector2 ShootButton{1110, 250};

// Puts the recording weapon in the character's hand, so that whatever the controls make the
// character do with its gun ends up in the two counters.
struct LookFixture : ::testing::Test {
    MatchControlsWorld w;
    gametest::RecordingWeapon* weapon = nullptr;
    void SetUp() override {
        ASSERT_TRUE(w.input && w.player);
        engine::WorldScope scope(*w.world);
        weapon = w.player->gameObject()->AddComponent<gametest::RecordingWeapon>();
        weapon->shootDuration = 0;
        // The weapon must be the current one, because both the shooting calls and the button mode
        // are taken from the gun in hand.
        w.player->playerWeaponManager()->CurrentWeapon = weapon;
    }
    // A drag on the look area with one finger, held at its end.
    void Drag(int finger, Vector2 from, Vector2 to, int steps = 6) {
        w.Press(finger, from);
        w.MoveTo(finger, from, to, steps);
    }
};

// What is expected while the button is still down. The totals after the release are the same for
// both modes and are checked in the test itself.
struct ShootModeCase {
    ShootBtnMode mode;
    int startsWhileHeld;
    bool shootingWhileHeld;
};
class ShootButtonModes : public LookFixture, public ::testing::WithParamInterface<ShootModeCase> {};

TEST_P(ShootButtonModes, PressAndReleaseStartAndStopAsTheWeaponWants) {
    weapon->shootBtnMode = GetParam().mode;  // the gun in hand hands its mode to the controls
    // The mode travels from the weapon to the controls during a frame, so one has to pass before
    // the press.
    w.Frames(1);
    ASSERT_EQ(w.input->shootBtnMode, GetParam().mode);
    w.Press(0, ShootButton);
    // Several frames with the button down show that holding it does not ask the weapon to start
    // again.
    w.Frames(5);
    EXPECT_EQ(weapon->starts, GetParam().startsWhileHeld);
    EXPECT_EQ(w.player->isNowShooting, GetParam().shootingWhileHeld);
    w.Lift(0, ShootButton);
    // Either way one start happened, and the release stopped it.
    EXPECT_EQ(weapon->starts, 1);
    // With ShootOnUp the release causes both calls, the start and then the stop, so the counts go
    // from 0 and 0 to 1 and 1.
    EXPECT_EQ(weapon->stops, 1);
    EXPECT_FALSE(w.player->isNowShooting);
}
INSTANTIATE_TEST_SUITE_P(Cases, ShootButtonModes,
                         ::testing::Values(ShootModeCase{ShootBtnMode::ShootOnDown, 1, true},
                                           ShootModeCase{ShootBtnMode::ShootOnUp, 0, false}));

// The press that shoots also owns the look drag. Moving 100 pixels left at 0.25 degrees a pixel
// gives -25, and lifting the finger gives the drag up.
TEST_F(LookFixture, TheShootButtonAlsoTurnsTheView) {
    w.Press(0, ShootButton);
    w.MoveTo(0, ShootButton, ShootButton + Vector2{-100, 0}, 4);
    EXPECT_NEAR(w.input->moveOffset.x, -25.0f, 1e-3f);
    w.Lift(0, ShootButton + Vector2{-100, 0});
    EXPECT_EQ(w.input->fingerId, -1);
}

// The turn expected from the same 100 pixel drag. The normal view turns 320 degrees over the
// screen's width, so 100 * 320 / 1280 = 25. The sniper view turns 50, which gives about 3.9.
struct SensitivityCase {
    bool sniper;
    float degrees;
};
class LookSensitivity : public LookFixture, public ::testing::WithParamInterface<SensitivityCase> {};

TEST_P(LookSensitivity, AHundredPixelsOnA1280ScreenTurn) {
    w.input->EnterSniperMode(GetParam().sniper);
    Drag(0, Look, Look + Vector2{100, 0});
    EXPECT_NEAR(w.input->moveOffset.x, GetParam().degrees, 1e-3f);
    EXPECT_NEAR(w.input->moveOffset.y, 0.0f, 1e-4f);
    w.Lift(0, Look + Vector2{100, 0});
    // Lifting the finger keeps the angle reached as the base from which the next drag goes on.
    EXPECT_NEAR(w.input->baseMoveOffset.x, GetParam().degrees, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(Cases, LookSensitivity,
                         ::testing::Values(SensitivityCase{false, 25.0f}, SensitivityCase{true, 100 * 50.0f / 1280}));

// Signs follow the screen, with up positive. The upper case starts low on the screen and the lower
// case starts high, which leaves room for the long drag.
struct PitchLimitCase {
    Vector2 start;
    float pastLimit;  // pixels dragged beyond what reaches the limit (up positive)
    float limit;
    float back;       // pixels dragged back afterwards
};
class PitchLimits : public LookFixture, public ::testing::WithParamInterface<PitchLimitCase> {};

// The overshoot must not pile up. The 200 pixels past the limit are worth 50 degrees, and if they
// were remembered, dragging back 40 pixels would change nothing. Instead the pitch leaves the
// limit by 10 degrees straight away.
TEST_P(PitchLimits, DraggingBackActsAtOnce) {
    const PitchLimitCase c = GetParam();
    // Keeps the sign of the limit, and counts on the pitch starting at zero.
    const float toLimit = c.limit / 0.25f;  // 320 / 1280 degrees a pixel
    const Vector2 end = c.start + Vector2{0, toLimit + c.pastLimit};
    Drag(0, c.start, end, 8);
    EXPECT_FLOAT_EQ(w.input->moveOffset.y, c.limit);
    w.MoveTo(0, end, end + Vector2{0, c.back}, 1);
    EXPECT_NEAR(w.input->moveOffset.y, c.limit + c.back * 0.25f, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(Cases, PitchLimits,
                         ::testing::Values(PitchLimitCase{{700, 100}, 200, GameInputController::MaxPitch, -40},
                                           PitchLimitCase{{700, 650}, -200, GameInputController::MinPitch, 40}));

TEST_F(LookFixture, TheDragFollowsItsOwnFingerAndASecondTakesOverFromTheAnglesReached) {
    Drag(0, Look, Look + Vector2{40, 0}, 2);
    ASSERT_NEAR(w.input->moveOffset.x, 10.0f, 1e-3f);
    // A second finger on the look area takes the drag from where the first left it.
    const Vector2 other{900, 600};  // clear of the weapon picker in the upper right
    w.Press(1, other);
    EXPECT_EQ(w.input->fingerId, 1);
    // The new finger lands 60 pixels to the right of the first, but its press only sets a new
    // starting point. The view does not jump by that distance.
    EXPECT_NEAR(w.input->moveOffset.x, 10.0f, 1e-3f);
    w.MoveTo(1, other, other + Vector2{40, 0}, 2);
    EXPECT_NEAR(w.input->moveOffset.x, 20.0f, 1e-3f);
    // The first finger lifting leaves the second one's drag running.
    w.Lift(0, Look + Vector2{40, 0});
    EXPECT_EQ(w.input->fingerId, 1);
    w.MoveTo(1, other + Vector2{40, 0}, other + Vector2{80, 0}, 2);
    // Each 40 pixel move adds 10 degrees, so 10, 20 and 30 show that nothing is lost or counted
    // twice at the change of fingers.
    EXPECT_NEAR(w.input->moveOffset.x, 30.0f, 1e-3f);
    w.Lift(1, other + Vector2{80, 0});
    EXPECT_EQ(w.input->fingerId, -1);
    EXPECT_EQ(w.input->mouseDelta, Vector2::zero());
}

// The end of the rotation is reported even when no drag was running, so a listener has to accept
// an end without a start.
TEST_F(LookFixture, StopAllEndsEverythingAndAlwaysReportsTheEnd) {
    int finished = 0;
    GameInputController::RotationFinished->Subscribe([&] { ++finished; });
    w.input->StopAll();
    EXPECT_EQ(w.input->fingerId, -1);
    EXPECT_EQ(finished, 1);
    // With a drag and the joystick held, both end.
    Drag(0, Look, Look + Vector2{40, 0}, 2);
    w.Press(1, {200, 200});
    w.MoveTo(1, {200, 200}, {200, 300}, 2);
    ASSERT_TRUE(w.joystick->isActive);
    w.input->StopAll();
    // Exactly one more report, although a drag and a joystick touch ended together and neither
    // finger was lifted.
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(w.input->fingerId, -1);
    EXPECT_FALSE(w.joystick->isActive);
    EXPECT_EQ(w.player->moveNormalDir, Vector2::zero());
}

TEST_F(LookFixture, AutomaticShootingIsStoredAndHidesTheShootButton) {
    ASSERT_FALSE(w.input->autoshootEnabled);
    ASSERT_TRUE(w.input->shootNormalBtn && w.input->shootNormalBtn->activeSelf());
    bool raised = false;
    // Keeps the value sent with the event, so the check below proves that it was raised with true
    // and not merely raised.
    GameInputController::AutoshootToggled->Subscribe([&](bool on) { raised = on; });
    w.Press(0, {1210, 580});  // the toggle
    w.Lift(0, {1210, 580});
    EXPECT_TRUE(w.input->autoshootEnabled);
    EXPECT_TRUE(raised);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Autoshoot"), 1);
    EXPECT_FALSE(w.input->shootNormalBtn->activeSelf());
    // Switching off goes straight to the handler instead of through a touch. The stored value and
    // the button must both follow again.
    w.input->OnAutoshootToggle(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Autoshoot"), 0);
    EXPECT_TRUE(w.input->shootNormalBtn->activeSelf());
}

// The character still exists in the world, but the match no longer points to it as ours. The
// controls must keep the joystick's value without a character to pass it to, and the character
// left behind must not move.
TEST(LookWithoutCharacter, JoystickInputIsOnlyKept) {
    gametest::MatchControlsWorld w;
    engine::WorldScope scope(*w.world);
    w.controller->OurPlayer = nullptr;
    w.input->SetDelta({0.5f, 0.5f});
    EXPECT_EQ(w.input->joystickDelta, Vector2(0.5f, 0.5f));
    EXPECT_EQ(w.player->moveNormalDir, Vector2::zero());
}

}  // namespace
