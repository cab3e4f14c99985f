// The desktop window's captured mouse for looking: while the match controls want it and the
// window has focus, SDL's relative mode holds the pointer; its motion becomes look input and
// its buttons keys, and the canvas gets no pointer from the mouse meanwhile.
#pragma once

namespace engine {
class World;
}

namespace app {

// Adds the capture after the window's input source (call after WindowedRun::Attach).
void AttachMouseCapture(engine::World& world);

}  // namespace app
