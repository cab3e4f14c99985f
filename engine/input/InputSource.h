// Where a world's raw input comes from: the window's devices, or a script in tests and bots.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends what happened since the last poll; `frame` is the world frame being stepped.
    virtual void Poll(std::int64_t frame, std::vector<InputEvent>& out) = 0;
    // The game asks for typed text (a text field has focus) or stops asking.
    virtual void SetTextInputActive(bool active) {}
};

}  // namespace engine
