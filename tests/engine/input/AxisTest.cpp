// Keyboard axes: gradual rise and fall, snap on reversal, raw values.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"

namespace engine {
namespace {

// The world is stepped by hand and the script says which event arrives on which frame, so no test
// depends on real time or devices. Frames count from 1, the first Step.
struct AxisFixture : ::testing::Test {
    World world;
    ScriptedInputSource* script = nullptr;
    AxisFixture() { script = &world.AddSystem<InputSystem>().AddSource<ScriptedInputSource>(); }
    // Steps one 0.1 s frame and reads the axis the way game code does.
    std::pair<float, float> Frame(const char* axis) {
        world.Step(0.1f);
        // Input's static functions find their world through the scope, so it must be open before
        // the axis is read.
        WorldScope s(world);
        return {Input::GetAxis(axis), Input::GetAxisRaw(axis)};
    }
};

TEST_F(AxisFixture, RisesAndFallsAtThreeUnitsPerSecond) {
    // D held on frames 1-5, released on 6.
    script->KeyPress(1, KeyCode::D, 5);
    struct Row { float value, raw; };
    // At 3 units a second a 0.1 s frame moves the value by 0.3. It is held at 1.0 instead of
    // reaching 1.2, and at 0 instead of -0.2 on the way down. The raw value drops to 0 in the very
    // frame of the release.
    const Row expected[] = {{0.3f, 1}, {0.6f, 1}, {0.9f, 1}, {1.0f, 1}, {1.0f, 1},
                            {0.7f, 0}, {0.4f, 0}, {0.1f, 0}, {0.0f, 0}, {0.0f, 0}};
    for (int i = 0; i < 10; ++i) {
        auto [v, raw] = Frame("Horizontal");
        EXPECT_NEAR(v, expected[i].value, 1e-4f) << "frame " << i + 1;
        EXPECT_EQ(raw, expected[i].raw) << "frame " << i + 1;
    }
}

TEST_F(AxisFixture, ReversingSnapsThroughZero) {
    script->KeyPress(1, KeyCode::UpArrow, 4);    // up to 1.0
    script->KeyPress(5, KeyCode::DownArrow, 3);  // released up, pressed down on the same frame
    // Four frames bring the value to its limit: 0.3, 0.6, 0.9, 1.0. Falling without the snap would
    // read 0.7 on the fifth.
    for (int i = 0; i < 4; ++i) Frame("Vertical");
    auto [v, raw] = Frame("Vertical");
    EXPECT_NEAR(v, -0.3f, 1e-4f);  // from 0, not from 1
    EXPECT_EQ(raw, -1);
}

TEST_F(AxisFixture, OppositeKeysTogetherCancel) {
    script->KeyPress(1, KeyCode::A, 3);
    // A letter key against an arrow key: both feed the same axis, and -1 and +1 sum to 0.
    script->KeyPress(1, KeyCode::RightArrow, 3);
    auto [v, raw] = Frame("Horizontal");
    EXPECT_EQ(v, 0);
    EXPECT_EQ(raw, 0);
}

TEST_F(AxisFixture, KeyEdgesLastOneFrameAndRepeatsAreIgnored) {
    script->Add(1, InputEvent::Key(KeyCode::Space, true));
    // No release comes between the two presses, so the key stays held but must not count as newly
    // pressed again.
    script->Add(2, InputEvent::Key(KeyCode::Space, true));  // key repeat
    script->Add(3, InputEvent::Key(KeyCode::Space, false));
    struct Row { bool held, down, up; };
    const Row expected[] = {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}};
    for (const Row& r : expected) {
        world.Step(0.1f);
        WorldScope s(world);
        EXPECT_EQ(Input::GetKey(KeyCode::Space), r.held);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), r.down);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), r.up);
    }
}

TEST_F(AxisFixture, UnknownAxisReadsZeroAndLogsOnce) {
    int errors = 0;
    // The comparison adds 1 for an error line and 0 for others. Two reads of the same unknown axis
    // may add only one.
    world.logHook = [&](LogLevel l, std::string_view) { errors += l == LogLevel::Error; };
    world.Step(0.1f);
    WorldScope s(world);
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
    EXPECT_EQ(errors, 1);
}

// No InputSystem is added here, and reads must still give neutral answers. The fingerId of -1 lets
// a caller tell "no touch" from finger 0.
TEST(InputWithoutSystem, ReadsAsNoInput) {
    World world;
    WorldScope s(world);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
}

}  // namespace
}  // namespace engine
