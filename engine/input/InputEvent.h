// One raw happening from a device or a script: a key, the mouse, a finger, typed text.
#pragma once
#include <string>

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class InputEventType {
    KeyDown, KeyUp, MouseMove, MouseButtonDown, MouseButtonUp, MouseWheel,
    TouchDown, TouchMove, TouchUp, TouchCancel, Text, FocusLost, Quit
};

// One flat record for every kind of event: the factories below fill the fields their type uses and
// leave the rest at the defaults. InputState::Apply switches on type and reads just the matching
// fields.
struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    KeyCode key = KeyCode::None;
    int button = 0;     // mouse button: 0 left, 1 right, 2 middle
    int fingerId = 0;
    Vector2 position;   // pixels, origin at the bottom-left; the wheel's scroll for MouseWheel
    std::string text;

    static InputEvent Key(KeyCode k, bool down) {
        InputEvent e;
        e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
        e.key = k;
        return e;
    }
    static InputEvent MouseMove(Vector2 p) {
        InputEvent e;
        e.type = InputEventType::MouseMove;
        e.position = p;
        return e;
    }
    // Carries the position as well, so a click lands in the right place even if no MouseMove came
    // before it.
    static InputEvent MouseButton(int button, bool down, Vector2 p) {
        InputEvent e;
        e.type = down ? InputEventType::MouseButtonDown : InputEventType::MouseButtonUp;
        e.button = button;
        e.position = p;
        return e;
    }
    static InputEvent Wheel(Vector2 scroll) {
        InputEvent e;
        e.type = InputEventType::MouseWheel;
        e.position = scroll;
        return e;
    }
    // The type should be one of the four Touch types, because Apply reads fingerId for those
    // alone.
    static InputEvent Finger(InputEventType type, int fingerId, Vector2 p) {
        InputEvent e;
        e.type = type;
        e.fingerId = fingerId;
        e.position = p;
        return e;
    }
    // Takes the string by value and moves it in, so a temporary is not copied.
    static InputEvent Typed(std::string s) {
        InputEvent e;
        e.type = InputEventType::Text;
        e.text = std::move(s);
        return e;
    }
    // For types without any data, such as Quit and FocusLost.
    static InputEvent Of(InputEventType type) {
        InputEvent e;
        e.type = type;
        return e;
    }
};

}  // namespace engine
