/*
 * Translates one SDL event into at most one call on the sink and reports whether the canvas takes
 * the event. Positions reach the sink in pixels with y counted upwards, whether they came from the
 * mouse or a finger. The function keeps no state between events.
 */
#include "engine/ui/draw/SdlUiInput.h"

namespace engine {
namespace SdlUiInput {

bool Feed(const SDL_Event& e, IUiInputSink& sink, int w, int h) {
    const float H = static_cast<float>(h);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events too; their mouse copies would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            // The mouse is pointer -1. With a window 720 high, y 20 from the top becomes 700.
            sink.SubmitPointer({-1, {static_cast<float>(e.button.x), H - e.button.y},
                                e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up});
            return true;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held, so plain hovering is not passed
            // on.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return false;
            sink.SubmitPointer({-1, {static_cast<float>(e.motion.x), H - e.motion.y}, PointerPhase::Move});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
            // SDL gives finger positions as fractions of the window: x 0.5 and y 0.25 at 1280 by
            // 720 become 640 and 540.
            sink.SubmitPointer({static_cast<int>(e.tfinger.fingerId), {e.tfinger.x * w, H - e.tfinger.y * H}, phase});
            return true;
        }
        case SDL_TEXTINPUT:
            sink.SubmitText(e.text.text);
            return true;
        case SDL_KEYDOWN:
            // Only editing keys are taken here; typed characters come through SDL_TEXTINPUT.
            switch (e.key.keysym.sym) {
                case SDLK_BACKSPACE: sink.SubmitKey(UiKey::Backspace); return true;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: sink.SubmitKey(UiKey::Return); return true;
                case SDLK_ESCAPE: sink.SubmitKey(UiKey::Escape); return true;
                default: return false;
            }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                sink.SetScreenSize({static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)});
            // False even after a resize, so the caller can still act on the event itself.
            return false;
        default: return false;
    }
}

}  // namespace SdlUiInput
}  // namespace engine
