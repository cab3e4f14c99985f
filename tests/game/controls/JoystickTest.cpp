// The walking joystick on a phone, through scripted touches on the real match screen.
#include <gtest/gtest.h>

#include "MatchControlsWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UiEventSystem.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/GameInputController.h"
#include "game/controls/JoystickController.h"

using namespace game;
using engine::InputEventType;
using engine::Vector2;
using gametest::MatchControlsWorld;

namespace {

// Inside the joystick's area (lower left) and in the look area beyond it.
constexpr Vector2 InArea{200, 200};
constexpr Vector2 InArea2{350, 120};
constexpr Vector2 Outside{800, 500};
// The base is 220 units across: 110 pixels of radius on a 1280x720 screen.
constexpr float Radius = 110;

struct JoystickFixture : ::testing::Test {
    MatchControlsWorld w;
    void SetUp() override {
        ASSERT_TRUE(w.input && w.joystick && w.player);
    }
};

TEST_F(JoystickFixture, FollowsTheFirstFingerAndIgnoresASecond) {
    w.Press(0, InArea);
    ASSERT_TRUE(w.joystick->isActive);
    w.MoveTo(0, InArea, InArea + Vector2{0, Radius}, 4);
    EXPECT_NEAR(w.player->moveNormalDir.y, 1.0f, 1e-4f);
    EXPECT_NEAR(w.player->moveNormalDir.x, 0.0f, 1e-4f);

    // A second finger lands in the area, moves sideways and lifts: the first one keeps it.
    w.Press(1, InArea2);
    w.MoveTo(1, InArea2, InArea2 + Vector2{Radius, 0}, 3);
    EXPECT_EQ(w.joystick->fingerId, 0);
    EXPECT_NEAR(w.player->moveNormalDir.y, 1.0f, 1e-4f);
    w.Lift(1, InArea2 + Vector2{Radius, 0});
    EXPECT_TRUE(w.joystick->isActive);
    w.MoveTo(0, InArea + Vector2{0, Radius}, InArea + Vector2{-Radius, 0}, 3);
    EXPECT_NEAR(w.player->moveNormalDir.x, -1.0f, 1e-4f);

    w.Lift(0, InArea + Vector2{-Radius, 0});
    EXPECT_FALSE(w.joystick->isActive);
    EXPECT_EQ(w.player->moveNormalDir, Vector2::zero());
}

TEST_F(JoystickFixture, ATouchBegunOutsideDoesNotStartIt) {
    // Through the screen: the look area takes it.
    w.Press(0, Outside);
    EXPECT_FALSE(w.joystick->isActive);
    // Even when that finger's press is handed to the joystick, it began outside the area.
    w.joystick->OnTouchDown(0);
    EXPECT_FALSE(w.joystick->isActive);
    w.MoveTo(0, Outside, Outside + Vector2{0, 200}, 3);
    EXPECT_EQ(w.player->moveNormalDir, Vector2::zero());
    // A finger that begins inside does start it.
    w.Press(1, InArea);
    EXPECT_TRUE(w.joystick->isActive);
    EXPECT_EQ(w.joystick->fingerId, 1);
}

TEST_F(JoystickFixture, ReleaseSendsZeroBeforeAnyFrame) {
    w.Press(0, InArea);
    w.MoveTo(0, InArea, InArea + Vector2{Radius, 0}, 2);
    ASSERT_NEAR(w.player->moveNormalDir.x, 1.0f, 1e-4f);
    // The release alone, handled by the canvas outside any frame: no Update has run since.
    engine::ScriptedPointer finger(engine::UiEventSystem::Of(*w.world), 0);
    finger.Up(InArea + Vector2{Radius, 0});
    engine::UiEventSystem::Of(*w.world).ProcessQueue();
    EXPECT_EQ(w.input->joystickDelta, Vector2::zero());
    EXPECT_EQ(w.player->moveNormalDir, Vector2::zero());
    EXPECT_FALSE(w.joystick->isActive);
}

struct TiltCase {
    Vector2 displacement;  // pixels
    Vector2 expected;
};
class JoystickTilt : public JoystickFixture, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(JoystickTilt, MagnitudeGrowsWithTheDisplacementUpToTheRadius) {
    w.Press(0, InArea);
    w.MoveTo(0, InArea, InArea + GetParam().displacement, 2);
    EXPECT_NEAR(w.player->moveNormalDir.x, GetParam().expected.x, 1e-3f);
    EXPECT_NEAR(w.player->moveNormalDir.y, GetParam().expected.y, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(Cases, JoystickTilt,
                         ::testing::Values(TiltCase{{0, Radius / 2}, {0, 0.5f}},       // half tilt, half speed
                                           TiltCase{{Radius, 0}, {1, 0}},               // full tilt
                                           TiltCase{{0, -3 * Radius}, {0, -1}},         // beyond: still 1
                                           TiltCase{{33, 44}, {0.3f, 0.4f}},            // 55 px along (0.6, 0.8)
                                           TiltCase{{0.5f, 0}, {0.5f / Radius, 0}}));  // a hair

TEST_F(JoystickFixture, TheBaseAppearsUnderTheFingerAndHidesOnRelease) {
    auto* base = w.joystick->joystickRect.get();
    ASSERT_TRUE(base);
    EXPECT_FALSE(base->gameObject()->activeSelf());
    w.Press(0, InArea);
    engine::UiEventSystem::Of(*w.world).LayoutAll();  // where the base was put
    EXPECT_TRUE(base->gameObject()->activeSelf());
    EXPECT_NEAR(base->screenRect().center().x, InArea.x, 0.5f);
    EXPECT_NEAR(base->screenRect().center().y, InArea.y, 0.5f);
    w.Lift(0, InArea);
    EXPECT_FALSE(base->gameObject()->activeSelf());
}

}  // namespace
