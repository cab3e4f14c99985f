// The current world's input, read the way game code expects: Input::GetKey, GetAxis,
// touches and the mouse. A world without an InputSystem reads as no input at all.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

struct Input {
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"; unknown names log once and read 0.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
    static void ResetInputAxes();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels from the bottom-left corner; z is 0.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool mousePresent();

    static int touchCount();
    // Null-safe: an index out of range reads as an ended touch with finger id -1.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported();

    // Text typed this frame.
    static std::string inputString();
    static void SetTextInputActive(bool active);

    // Touches and the mouse merged, for the interface canvas to poll each frame.
    static std::vector<Pointer> pointers();
    // Whether a left-button mouse drag stands in for one touch.
    static bool mouseAsTouch();
    static void SetMouseAsTouch(bool on);

    // The window was asked to close.
    static bool quitRequested();

    // The current world's state, or null without an InputSystem.
    static InputState* state();
};

}  // namespace engine
