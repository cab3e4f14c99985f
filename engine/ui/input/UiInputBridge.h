// Connects the engine's input layer to the canvas: raw input events become canvas pointer,
// text and key input, and an open on-screen keyboard switches the input layer's text input on.
//
//   for (const InputEvent& e : frameEvents) UiInputBridge::Feed(e, UiEventSystem::Of(world));
//   UiEventSystem::Of(world).SetKeyboardHost(&bridgeHost);  // an InputSystemKeyboardHost
#pragma once
#include "engine/input/InputEvent.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TouchScreenKeyboard.h"

namespace engine {

class InputSystem;

namespace UiInputBridge {
// True when the event is one the canvas takes. The mouse's left button is pointer -1.
bool Feed(const InputEvent& e, IUiInputSink& sink);
}  // namespace UiInputBridge

class InputSystemKeyboardHost final : public IOnScreenKeyboardHost {
public:
    explicit InputSystemKeyboardHost(InputSystem& input) : input_(input) {}
    void Show(const TouchScreenKeyboard&) override;
    void Hide() override;

private:
    InputSystem& input_;
};

}  // namespace engine
