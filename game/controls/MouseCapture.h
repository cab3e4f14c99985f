// The desktop mouse held by the game window for looking. The match controls say whether they
// want it; the window layer grants it while the window has focus and says so back. While
// captured, mouse motion is look input and the buttons are keys (Mouse0 shoots), not pointers.
#pragma once
#include "engine/core/WorldLocal.h"

namespace game {

struct MouseCapture {
    static inline engine::WorldLocal<bool> wanted{false};
    static inline engine::WorldLocal<bool> captured{false};
    // A window that can capture the mouse is attached (desktop windowed runs).
    static inline engine::WorldLocal<bool> available{false};
};

}  // namespace game
