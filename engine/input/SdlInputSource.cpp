/*
 * Drains SDL's event queue once per poll and translates each event into at most one InputEvent;
 * Translate returns true when it appended one. Positions pass through ToScreen, which turns window
 * units with a top-left origin into drawable pixels with a bottom-left origin. fingers_ maps SDL's
 * finger ids to small numbers from the first touch to the lift. SDL has one event queue per
 * process, so two of these sources would take events away from each other.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

namespace engine {

// SDL's key codes for letters and digits are their lower-case ASCII values, so those convert with
// a plain cast.
KeyCode SdlInputSource::KeyFromSdl(std::int32_t sym) {
    if ((sym >= 'a' && sym <= 'z') || (sym >= '0' && sym <= '9')) return static_cast<KeyCode>(sym);
    switch (sym) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back button
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: break;
    }
    // SDL numbers F1 to F12 consecutively: F5 is 4 after F1 and becomes KeyCode::F1 + 4.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    return KeyCode::None;
}

// With a window the sizes are asked for on each call, so a resize takes effect at once; without
// one the values in fixed_ apply. On high-density screens the drawable can have more pixels than
// the window has units.
SdlInputSource::Surface SdlInputSource::CurrentSurface() const {
    Surface s = fixed_;
    if (window_) {
        SDL_GetWindowSize(window_, &s.windowWidth, &s.windowHeight);
        SDL_GL_GetDrawableSize(window_, &s.drawableWidth, &s.drawableHeight);
    }
    return s;
}

// In an 800 x 600 window with a 1600 x 1200 drawable, (100, 50) becomes (200, 1200 - 100) = (200,
// 1100).
Vector2 SdlInputSource::ToScreen(float x, float y) const {
    const Surface s = CurrentSurface();
    // Avoids dividing by zero; the point is then returned neither scaled nor flipped.
    if (s.windowWidth <= 0 || s.windowHeight <= 0) return {x, y};
    float sx = float(s.drawableWidth) / float(s.windowWidth), sy = float(s.drawableHeight) / float(s.windowHeight);
    return {x * sx, float(s.drawableHeight) - y * sy};
}

// Without create, an unknown finger gives -1, and Translate drops its event.
int SdlInputSource::FingerIdFor(std::int64_t sdlFinger, bool create) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free number, as phones hand out finger ids.
    int id = 0;
    // Tries 0, 1, 2 and so on until no entry uses the number; with 0 and 2 taken it stops at 1.
    // The break leaves before ++id, so id is still the free number.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [k, v] : fingers_) taken = taken || v == id;
        if (!taken) break;
    }
    fingers_[sdlFinger] = id;
    return id;
}

bool SdlInputSource::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_QUIT: out.push_back(InputEvent::Of(InputEventType::Quit)); return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                out.push_back(InputEvent::Of(InputEventType::FocusLost));
                return true;
            }
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode k = KeyFromSdl(e.key.keysym.sym);
            if (k == KeyCode::None) return false;
            // A held backspace goes on deleting in a text field; other repeats are no new press.
            if (e.key.repeat && k != KeyCode::Backspace) return false;
            out.push_back(InputEvent::Key(k, e.type == SDL_KEYDOWN));
            return true;
        }
        // Builds a std::string from SDL's buffer, so the text stays valid once the SDL event is
        // overwritten.
        case SDL_TEXTINPUT: out.push_back(InputEvent::Typed(e.text.text)); return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;  // the finger events already say it
            out.push_back(InputEvent::MouseMove(ToScreen(float(e.motion.x), float(e.motion.y))));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also report a touch as mouse events; letting them through would press the
            // left button on top of the finger.
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            // SDL counts left, middle, right, whereas InputEvent counts left, right, middle. Extra
            // buttons become -1 and are dropped.
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                  : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (b < 0) return false;
            out.push_back(InputEvent::MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                                                  ToScreen(float(e.button.x), float(e.button.y))));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            // With flipped scrolling SDL reports the opposite sign, and this turns it back so that
            // a direction means the same on every setup.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.push_back(InputEvent::Wheel({float(e.wheel.x) * flip, float(e.wheel.y) * flip}));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers come as fractions of the window.
            const Surface surface = CurrentSurface();
            // The fraction is scaled to window units first, because ToScreen expects those: 0.5
            // across an 800 wide window is 400, which becomes 800 on a 1600 wide drawable.
            Vector2 p = ToScreen(e.tfinger.x * float(surface.windowWidth), e.tfinger.y * float(surface.windowHeight));
            // A finger gets a number just on its down event; a move or lift without one is
            // ignored.
            int id = FingerIdFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return false;
            InputEventType t = e.type == SDL_FINGERDOWN ? InputEventType::TouchDown
                             : e.type == SDL_FINGERUP  ? InputEventType::TouchUp
                                                       : InputEventType::TouchMove;
            // Frees the number for the next finger. The id was read above, so the lift still
            // carries it.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            out.push_back(InputEvent::Finger(t, id, p));
            return true;
        }
        default: return false;
    }
}

// The frame number is not needed, as device events are delivered as soon as they are there.
void SdlInputSource::Poll(std::int64_t, std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
}

void SdlInputSource::SetTextInputActive(bool active) {
    // SDL sends SDL_TEXTINPUT events while text input is on, and on phones this also brings up the
    // on-screen keyboard.
    if (active) SDL_StartTextInput();
    else SDL_StopTextInput();
}

}  // namespace engine
