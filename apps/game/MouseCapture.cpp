/*
 * Lets the mouse steer the view while the match controls hold the pointer. A poll weighs the
 * wanted flag against the window's focus, switches SDL's relative mode if that changed, and
 * publishes the outcome in game::MouseCapture. While captured it edits the list it is handed, so
 * the window's source must have filled that list first; otherwise the events pass through
 * untouched.
 */
#include "apps/game/MouseCapture.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/controls/MouseCapture.h"

namespace app {

namespace {
using engine::InputEvent;
using engine::InputEventType;

// Runs after the window's source in each input phase and rewrites that frame's mouse events.
class MouseCaptureSource final : public engine::InputSource {
public:
    void Poll(std::int64_t, std::vector<InputEvent>& out) override {
        game::MouseCapture::available = true;
        const bool focused = SDL_GetKeyboardFocus() != nullptr || SDL_GetMouseFocus() != nullptr;
        const bool want = game::MouseCapture::wanted.get() && focused;
        if (want != (SDL_GetRelativeMouseMode() == SDL_TRUE)) {
            SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
            int ignored;
            SDL_GetRelativeMouseState(&ignored, &ignored);  // motion from before the switch is not look input
        }
        // SDL is asked again because the switch can fail; captured is then false and the ordinary
        // mouse events stay in the list.
        const bool captured = want && SDL_GetRelativeMouseMode() == SDL_TRUE;
        game::MouseCapture::captured = captured;
        if (!captured) {
            haveVirtual_ = false;
            return;
        }
        // Absolute positions stop at the window's edge; the relative motion does not.
        std::erase_if(out, [](const InputEvent& e) { return e.type == InputEventType::MouseMove; });
        for (InputEvent& e : out) {
            if (e.type != InputEventType::MouseButtonDown && e.type != InputEventType::MouseButtonUp) continue;
            e = InputEvent::Key(static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Mouse0) + e.button),
                                e.type == InputEventType::MouseButtonDown);
        }
        int dx = 0, dy = 0;
        SDL_GetRelativeMouseState(&dx, &dy);
        // The first captured frame starts from the input state's last mouse position, so look
        // input does not begin with a jump.
        if (!haveVirtual_) {
            const engine::InputState* s = nullptr;
            if (auto* input = engine::World::Current()->GetSystem<engine::InputSystem>()) s = &input->state();
            virtual_ = s ? s->mousePosition() : engine::Vector2{};
            haveVirtual_ = true;
        }
        if (dx == 0 && dy == 0) return;
        virtual_ += engine::Vector2{float(dx), float(-dy)};  // screen y grows upwards
        out.push_back(InputEvent::MouseMove(virtual_));
    }

private:
    // Running sum of the relative motion, with no bounds; it counts only while haveVirtual_ is
    // set.
    engine::Vector2 virtual_;
    bool haveVirtual_ = false;
};
}  // namespace

std::unique_ptr<engine::InputSource> MakeMouseCaptureSource() { return std::make_unique<MouseCaptureSource>(); }

}  // namespace app
