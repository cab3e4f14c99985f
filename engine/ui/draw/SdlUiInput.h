// The window side of the canvas input: SDL mouse, touch, text and key events handed to the
// canvas's input door, and SDL text input standing in for the on-screen keyboard on desktop.
#pragma once
#include <SDL.h>

#include "engine/ui/PointerInput.h"
#include "engine/ui/TouchScreenKeyboard.h"

namespace engine {

namespace SdlUiInput {
// True when the event was one the canvas takes (pointer, text or an editing key). Positions
// are flipped to the canvas's bottom-left origin using the window's height.
bool Feed(const SDL_Event& e, IUiInputSink& sink, int windowWidth, int windowHeight);
}  // namespace SdlUiInput

class SdlKeyboardHost final : public IOnScreenKeyboardHost {
public:
    void Show(const TouchScreenKeyboard&) override { SDL_StartTextInput(); }
    void Hide() override { SDL_StopTextInput(); }
};

}  // namespace engine
