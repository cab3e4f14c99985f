// Raw input events of the engine's input layer reach the canvas through the bridge.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/input/UiInputBridge.h"

namespace {

using namespace engine;
using namespace uitest;

// Feeds raw mouse, finger, text and key events through the bridge into the UI's event system and
// checks what they do to a button and a text field. Events are fed in the order a device would
// send them, and a frame runs before the results are read. The click counter runs on through the
// test, so the finger's click makes it 2.
TEST(InputBridgeTest, MouseAndFingersPressButtonsAndKeysEditFields) {
    UiWorld ui;
    Canvas* canvas = ui.MakeCanvas();
    int clicks = 0;
    Button* b = UiWorld::MakeButton("B", canvas, {-200, 0}, {100, 100}, &clicks);
    Image* bg = UiWorld::MakeImage("Field", canvas, {200, 0}, {200, 40});
    auto* field = bg->gameObject()->AddComponent<InputField>();
    InputSystem& input = ui.world.AddSystem<InputSystem>();
    InputSystemKeyboardHost host(input);
    // Set before the field gains focus, as focusing is what makes it ask for text input.
    ui.events.SetKeyboardHost(&host);

    const Vector2 c = ui.Center(b);
    UiInputBridge::Feed(InputEvent::MouseButton(0, true, c), ui.events);
    UiInputBridge::Feed(InputEvent::MouseButton(0, false, c), ui.events);
    UiInputBridge::Feed(InputEvent::MouseButton(1, true, c), ui.events);  // right button: not a press
    ui.Frame();
    EXPECT_EQ(clicks, 1);
    UiInputBridge::Feed(InputEvent::Finger(InputEventType::TouchDown, 3, c), ui.events);
    UiInputBridge::Feed(InputEvent::Finger(InputEventType::TouchUp, 3, c), ui.events);
    ui.Frame();
    EXPECT_EQ(clicks, 2);

    const Vector2 f = ui.Center(field);
    UiInputBridge::Feed(InputEvent::Finger(InputEventType::TouchDown, 1, f), ui.events);
    UiInputBridge::Feed(InputEvent::Finger(InputEventType::TouchUp, 1, f), ui.events);
    ui.Frame();
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(input.textInputActive());  // the keyboard asked the input layer for text
    UiInputBridge::Feed(InputEvent::Typed("abc"), ui.events);
    // Works on the text typed just before it, leaving "ab"; Return then ends editing, which drops
    // the focus and the text request.
    UiInputBridge::Feed(InputEvent::Key(KeyCode::Backspace, true), ui.events);
    UiInputBridge::Feed(InputEvent::Key(KeyCode::Return, true), ui.events);
    ui.Frame();
    EXPECT_EQ(field->text(), "ab");
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(input.textInputActive());
}

}  // namespace
