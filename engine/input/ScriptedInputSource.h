// Input written ahead of time: tests and bots queue events by world frame and the world
// reads them exactly as it reads a device.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInputSource final : public InputSource {
public:
    // `frame` is the world's Time::frameCount() of the Step that should see the event
    // (the first Step of a new world is frame 1). Past frames are delivered at the next poll.
    void Add(std::int64_t frame, InputEvent event);
    // At the next poll, whichever frame that is.
    void Push(InputEvent event);

    // Key held from `frame` for `frames` frames (released on frame + frames).
    void KeyPress(std::int64_t frame, KeyCode key, int frames);
    // Finger down at `from` on `frame`, one move per frame for `steps` frames ending at `to`,
    // lifted on the frame after the last move.
    void Drag(int fingerId, Vector2 from, Vector2 to, std::int64_t frame, int steps);
    // The same with the left mouse button.
    void MouseDrag(Vector2 from, Vector2 to, std::int64_t frame, int steps);

    std::size_t pending() const { return queue_.size() + immediate_.size(); }
    // Last frame of any queued event; -1 when nothing is queued.
    std::int64_t lastFrame() const;

    void Poll(std::int64_t frame, std::vector<InputEvent>& out) override;
    void SetTextInputActive(bool active) override { textInputActive = active; }
    bool textInputActive = false;

private:
    struct Entry {
        std::int64_t frame;
        std::uint64_t order;
        InputEvent event;
    };
    std::vector<Entry> queue_;  // sorted by (frame, order)
    std::vector<InputEvent> immediate_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
