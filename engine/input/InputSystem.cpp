/*
 * Runs one input frame in a fixed order: clear the old frame, poll the sources as they were added,
 * apply their events, then move the axes by unscaled time.
 */
#include "engine/input/InputSystem.h"

namespace engine {

void InputSystem::SetTextInputActive(bool active) {
    if (active == textInputActive_) return;
    textInputActive_ = active;
    for (auto& s : sources_) s->SetTextInputActive(active);
}

void InputSystem::OnInput() {
    const WorldClock& c = World::Current()->clock();
    state_.BeginFrame(c.unscaledTime);
    events_.clear();
    for (auto& s : sources_) s->Poll(c.frameCount, events_);
    for (const InputEvent& e : events_) state_.Apply(e);
    state_.FinishFrame(c.unscaledDeltaTime);
}

}  // namespace engine
