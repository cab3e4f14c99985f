/*
 * Turns one raw input event into at most one call on the canvas sink and returns whether it was
 * taken, so the caller can pass refused events on. Nothing is remembered between events. The
 * keyboard host works in the other direction, turning show and hide requests into the input
 * system's text input switch.
 */
#include "engine/ui/input/UiInputBridge.h"

#include "engine/input/InputSystem.h"

namespace engine {

namespace UiInputBridge {
bool Feed(const InputEvent& e, IUiInputSink& sink) {
    switch (e.type) {
        case InputEventType::MouseButtonDown:
        case InputEventType::MouseButtonUp:
            // Other buttons submit nothing: a press of button 1 returns false.
            if (e.button != 0) return false;
            sink.SubmitPointer({-1, e.position, e.type == InputEventType::MouseButtonDown ? PointerPhase::Down : PointerPhase::Up});
            return true;
        case InputEventType::MouseMove:
            // Moves without a press reach no handler; the event system ignores them.
            sink.SubmitPointer({-1, e.position, PointerPhase::Move});
            return true;
        case InputEventType::TouchDown: sink.SubmitPointer({e.fingerId, e.position, PointerPhase::Down}); return true;
        case InputEventType::TouchMove: sink.SubmitPointer({e.fingerId, e.position, PointerPhase::Move}); return true;
        case InputEventType::TouchUp: sink.SubmitPointer({e.fingerId, e.position, PointerPhase::Up}); return true;
        case InputEventType::TouchCancel: sink.SubmitPointer({e.fingerId, e.position, PointerPhase::Cancel}); return true;
        case InputEventType::Text: sink.SubmitText(e.text); return true;
        // Only these three editing keys are taken here. Typed characters come as Text events, so a
        // letter's KeyDown returns false.
        case InputEventType::KeyDown:
            if (e.key == KeyCode::Backspace) sink.SubmitKey(UiKey::Backspace);
            else if (e.key == KeyCode::Return) sink.SubmitKey(UiKey::Return);
            else if (e.key == KeyCode::Escape) sink.SubmitKey(UiKey::Escape);
            else return false;
            return true;
        default: return false;
    }
}
}  // namespace UiInputBridge

void InputSystemKeyboardHost::Show(const TouchScreenKeyboard&) { input_.SetTextInputActive(true); }
void InputSystemKeyboardHost::Hide() { input_.SetTextInputActive(false); }

}  // namespace engine
