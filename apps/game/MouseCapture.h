// The desktop window's captured mouse for looking: while the match controls want it and the
// window has focus, SDL's relative mode holds the pointer; its motion becomes look input and
// its buttons keys, and the canvas gets no pointer from the mouse meanwhile.
#pragma once
#include <memory>

#include "engine/input/InputSource.h"

namespace app {

// Polled right after the window's source: it rewrites that frame's mouse events in place.
std::unique_ptr<engine::InputSource> MakeMouseCaptureSource();

}  // namespace app
