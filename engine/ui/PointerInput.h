// What reaches the canvas from outside: pointers (touches, the mouse, tests, bots), typed
// text and editing keys. The window's input layer, tests and bots all feed this one door.
#pragma once
#include <string_view>

#include "engine/core/Vector2.h"

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };

// `position` is in screen pixels with the origin at the bottom-left corner, y up (like
// Input.mousePosition); a window layer that gets top-left coordinates flips y.
struct PointerEvent {
    int pointerId = 0;  // finger id; the mouse is -1
    Vector2 position;
    PointerPhase phase = PointerPhase::Down;
};

enum class UiKey { Backspace, Return, Escape };

class IUiInputSink {
public:
    virtual ~IUiInputSink() = default;
    // Queued; handled at the input phase of the next frame, in the order submitted.
    virtual void SubmitPointer(const PointerEvent& event) = 0;
    virtual void SubmitText(std::string_view utf8) = 0;
    virtual void SubmitKey(UiKey key) = 0;
    // Size of the screen the canvases lay out on, in pixels.
    virtual void SetScreenSize(Vector2 pixels) = 0;
};

}  // namespace engine
