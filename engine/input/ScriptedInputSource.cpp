/*
 * Holds events in a queue sorted by frame and hands them out from its front when polled. The
 * helpers for key presses and drags just expand into several Add calls.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

namespace engine {

void ScriptedInputSource::Add(std::int64_t frame, InputEvent event) {
    // The running number breaks ties, so events for the same frame come out in the order they were
    // added.
    Entry e{frame, nextOrder_++, std::move(event)};
    auto at = std::upper_bound(queue_.begin(), queue_.end(), e, [](const Entry& a, const Entry& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    queue_.insert(at, std::move(e));
}

void ScriptedInputSource::Push(InputEvent event) { immediate_.push_back(std::move(event)); }

void ScriptedInputSource::KeyPress(std::int64_t frame, KeyCode key, int frames) {
    Add(frame, InputEvent::Key(key, true));
    // At least one frame lies between press and release. KeyPress at frame 10 for 3 frames goes
    // down on 10 and up on 13.
    Add(frame + std::max(frames, 1), InputEvent::Key(key, false));
}

void ScriptedInputSource::Drag(int fingerId, Vector2 from, Vector2 to, std::int64_t frame, int steps) {
    steps = std::max(steps, 1);
    Add(frame, InputEvent::Finger(InputEventType::TouchDown, fingerId, from));
    // From x 0 to 100 in 4 steps, the moves reach 25, 50, 75 and 100.
    for (int i = 1; i <= steps; ++i)
        Add(frame + i, InputEvent::Finger(InputEventType::TouchMove, fingerId, Vector2::Lerp(from, to, float(i) / steps)));
    Add(frame + steps + 1, InputEvent::Finger(InputEventType::TouchUp, fingerId, to));
}

void ScriptedInputSource::MouseDrag(Vector2 from, Vector2 to, std::int64_t frame, int steps) {
    steps = std::max(steps, 1);
    // Moves the mouse first, so the press itself adds no movement.
    Add(frame, InputEvent::MouseMove(from));
    Add(frame, InputEvent::MouseButton(0, true, from));
    for (int i = 1; i <= steps; ++i) Add(frame + i, InputEvent::MouseMove(Vector2::Lerp(from, to, float(i) / steps)));
    Add(frame + steps + 1, InputEvent::MouseButton(0, false, to));
}

// Events given to Push have no frame and are not counted.
std::int64_t ScriptedInputSource::lastFrame() const { return queue_.empty() ? -1 : queue_.back().frame; }

void ScriptedInputSource::Poll(std::int64_t frame, std::vector<InputEvent>& out) {
    // Pushed events go out ahead of queued ones due in the same poll.
    for (auto& e : immediate_) out.push_back(std::move(e));
    immediate_.clear();
    std::size_t n = 0;
    while (n < queue_.size() && queue_[n].frame <= frame) out.push_back(std::move(queue_[n++].event));
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace engine
