// Gathers the frame's raw events from every source at the start of the frame (OnInput) and
// turns them into the state that Input reads for the rest of the frame.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"

namespace engine {

class InputSystem final : public WorldSystem {
public:
    InputSystem() = default;

    // Sources stay with the system; scripted and device sources may be mixed.
    template <class T, class... A>
    T& AddSource(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        sources_.push_back(std::move(s));
        return ref;
    }

    InputState& state() { return state_; }
    const InputState& state() const { return state_; }

    // Text fields ask for typed text (the on-screen keyboard on phones).
    void SetTextInputActive(bool active);
    bool textInputActive() const { return textInputActive_; }

    void OnInput() override;

private:
    InputState state_;
    std::vector<std::unique_ptr<InputSource>> sources_;
    std::vector<InputEvent> events_;
    bool textInputActive_ = false;
};

}  // namespace engine
