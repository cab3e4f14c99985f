// Touch phases of scripted fingers and of the mouse standing in for a finger.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"

namespace engine {
namespace {

// The switch has no default, so a compiler can warn when a new phase is left out. The "?" is for
// values outside the enum.
std::string PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

struct TouchFixture : ::testing::Test {
    World world;
    // Members are initialised in the order they are declared, and each of these uses the one
    // before it: world, input, script. Reordering them would use an object that does not exist
    // yet.
    InputSystem* input = &world.AddSystem<InputSystem>();
    ScriptedInputSource* script = &input->AddSource<ScriptedInputSource>();

    // One frame; "-" when the finger is not listed.
    std::string Step(int fingerId, Touch* out = nullptr) {
        world.Step(1.0f / 60);
        WorldScope s(world);
        for (const Touch& t : Input::touches())
            if (t.fingerId == fingerId) {
                // When the finger is not listed, `out` keeps its old contents. The drag test
                // relies on this to look at the last touch after the finger has gone.
                if (out) *out = t;
                return PhaseName(t.phase);
            }
        return "-";
    }
};

TEST_F(TouchFixture, ScriptedDragRunsThroughEveryPhase) {
    // Down in frame 1, three moves in frames 2 to 4, up in frame 5, and no longer listed in frame
    // 6.
    script->Drag(3, {100, 100}, {160, 130}, 1, 3);
    script->Add(3, InputEvent::Finger(InputEventType::TouchMove, 3, {140, 120}));  // a second move in frame 3 adds up
    const char* expected[] = {"Began", "Moved", "Moved", "Moved", "Ended", "-"};
    Touch t;
    for (int frame = 1; frame <= 6; ++frame) EXPECT_EQ(Step(3, &t), expected[frame - 1]) << "frame " << frame;
    // `t` still holds the touch of frame 5, as frame 6 wrote nothing to it. The position is where
    // the drag ended, the raw position where it began.
    EXPECT_EQ(t.position, Vector2(160, 130));
    EXPECT_EQ(t.rawPosition, Vector2(100, 100));
}

TEST_F(TouchFixture, HeldFingerIsStationaryAndDeltaIsPerFrame) {
    script->Add(1, InputEvent::Finger(InputEventType::TouchDown, 0, {10, 10}));
    script->Add(3, InputEvent::Finger(InputEventType::TouchMove, 0, {15, 10}));
    script->Add(3, InputEvent::Finger(InputEventType::TouchMove, 0, {20, 12}));
    Touch t;
    EXPECT_EQ(Step(0, &t), "Began");
    EXPECT_EQ(Step(0, &t), "Stationary");
    EXPECT_EQ(t.deltaPosition, Vector2(0, 0));
    EXPECT_EQ(Step(0, &t), "Moved");
    // Both moves of the frame count: from (10, 10) by way of (15, 10) to (20, 12) is (10, 2). The
    // last move alone would be (5, 2).
    EXPECT_EQ(t.deltaPosition, Vector2(10, 2));
    EXPECT_EQ(Step(0, &t), "Stationary");
}

// Down and up arrive in the same frame, but the end is shown one frame later. Code that polls once
// a frame would otherwise miss the press.
TEST_F(TouchFixture, TapWithinOneFrameStillShowsBeganThenEnded) {
    script->Add(1, InputEvent::Finger(InputEventType::TouchDown, 0, {50, 50}));
    script->Add(1, InputEvent::Finger(InputEventType::TouchUp, 0, {50, 50}));
    EXPECT_EQ(Step(0), "Began");
    EXPECT_EQ(Step(0), "Ended");
    EXPECT_EQ(Step(0), "-");
}

TEST_F(TouchFixture, TwoFingersKeepTheirIdsAndLosingFocusCancelsThem) {
    script->Add(1, InputEvent::Finger(InputEventType::TouchDown, 0, {10, 10}));
    script->Add(1, InputEvent::Finger(InputEventType::TouchDown, 1, {500, 10}));
    script->Add(2, InputEvent::Finger(InputEventType::TouchUp, 0, {10, 10}));
    script->Add(3, InputEvent::Of(InputEventType::FocusLost));
    Step(0);
    // Step's own scope closed when it returned, so this read has no world and gives 0.
    EXPECT_EQ(Input::touchCount(), 0) << "read outside the world";
    { WorldScope s(world); EXPECT_EQ(Input::touchCount(), 2); }
    EXPECT_EQ(Step(0), "Ended");
    { WorldScope s(world); EXPECT_EQ(Input::touchCount(), 2) << "the lifted touch is listed in the frame it ends"; }
    // Finger 1 was still down when focus was lost in frame 3, so it is cancelled without any up
    // event.
    EXPECT_EQ(Step(1), "Canceled");
    EXPECT_EQ(Step(1), "-");
}

TEST_F(TouchFixture, MouseDragStandsInForOneTouchWhenAsked) {
    input->state().mouseAsTouch = true;
    script->MouseDrag({200, 300}, {260, 300}, 1, 2);
    const char* expected[] = {"Began", "Moved", "Moved", "Ended", "-"};
    // The mouse appears as finger 0: down in frame 1, two moves, up in frame 4, gone in frame 5.
    for (const char* e : expected) EXPECT_EQ(Step(0), e);
    {
        WorldScope s(world);
        auto pointers = Input::pointers();
        ASSERT_EQ(pointers.size(), 1u) << "the mouse is listed once";
        // The mouse stays listed with no button down, and as a pointer its id is -1, although its
        // touch was finger 0.
        EXPECT_EQ(pointers[0].id, -1);
    }
    input->state().mouseAsTouch = false;
    // Five frames have run, so the next Step is frame 6 and the drag starts in the one after it.
    // With the option off, that press must not give a touch.
    script->MouseDrag({200, 300}, {260, 300}, 7, 2);
    Step(0);
    EXPECT_EQ(Step(0), "-");
}

TEST_F(TouchFixture, PointersReportPressAndRelease) {
    // The events are not added in frame order: the release in frame 2 comes before the finger of
    // frame 1. The script has to play them by frame number.
    script->Add(1, InputEvent::MouseButton(0, true, {40, 40}));
    script->Add(2, InputEvent::MouseButton(0, false, {40, 40}));
    script->Add(1, InputEvent::Finger(InputEventType::TouchDown, 2, {90, 90}));
    world.Step(0.1f);
    {
        WorldScope s(world);
        auto p = Input::pointers();
        ASSERT_EQ(p.size(), 2u);
        // The finger is listed ahead of the mouse even though the mouse event was scripted first.
        EXPECT_TRUE(p[0].isTouch && p[0].id == 2 && p[0].pressedThisFrame && p[0].pressed);
        EXPECT_TRUE(!p[1].isTouch && p[1].pressedThisFrame && p[1].pressed);
        EXPECT_EQ(Input::mousePosition(), Vector3(40, 40, 0));
    }
    world.Step(0.1f);
    WorldScope s(world);
    auto p = Input::pointers();
    // Finger 2 was never lifted, so it keeps index 0 and the mouse stays at index 1.
    EXPECT_TRUE(p[1].releasedThisFrame && !p[1].pressed);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(TouchFixture, TextTypedThisFrameOnly) {
    // Text typed within one frame is joined in order, and the next frame starts with an empty
    // string.
    script->Add(1, InputEvent::Typed("Hi"));
    script->Add(1, InputEvent::Typed("!"));
    world.Step(0.1f);
    { WorldScope s(world); EXPECT_EQ(Input::inputString(), "Hi!"); }
    world.Step(0.1f);
    WorldScope s(world);
    EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
}  // namespace engine
