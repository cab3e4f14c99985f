// Keyboard, mouse and touch events of an SDL window. The window owner starts SDL's video
// subsystem; this source only drains the event queue.
#pragma once
#include <cstdint>
#include <map>

#include "engine/input/InputSource.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlInputSource final : public InputSource {
public:
    // The window's size in points and its drawable size in pixels (more on a high-density screen).
    struct Surface {
        int windowWidth = 1, windowHeight = 1;
        int drawableWidth = 1, drawableHeight = 1;
    };

    explicit SdlInputSource(SDL_Window* window) : window_(window) {}
    // With no window: positions scaled as for a window of these sizes (tests, a fixed surface).
    explicit SdlInputSource(Surface fixed) : window_(nullptr), fixed_(fixed) {}

    void Poll(std::int64_t frame, std::vector<InputEvent>& out) override;
    void SetTextInputActive(bool active) override;

    // Exposed for tests: one SDL event in our terms; false when it is not input.
    bool Translate(const SDL_Event& e, std::vector<InputEvent>& out);
    static KeyCode KeyFromSdl(std::int32_t sym);

private:
    // Window points to drawable pixels with the origin at the bottom-left.
    Vector2 ToScreen(float x, float y) const;
    Surface CurrentSurface() const;
    int FingerIdFor(std::int64_t sdlFinger, bool create);

    SDL_Window* window_;
    Surface fixed_;
    std::map<std::int64_t, int> fingers_;
};

}  // namespace engine
