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
    explicit SdlInputSource(SDL_Window* window) : window_(window) {}

    void Poll(std::int64_t frame, std::vector<InputEvent>& out) override;
    void SetTextInputActive(bool active) override;

    // Exposed for tests: one SDL event in our terms; false when it is not input.
    bool Translate(const SDL_Event& e, std::vector<InputEvent>& out);
    static KeyCode KeyFromSdl(std::int32_t sym);

private:
    // Window points to drawable pixels with the origin at the bottom-left.
    Vector2 ToScreen(float x, float y) const;
    int FingerIdFor(std::int64_t sdlFinger, bool create);

    SDL_Window* window_;
    std::map<std::int64_t, int> fingers_;
};

}  // namespace engine
