// Input written ahead of time (tests, bots, scripted runs) that reaches the canvas as well:
// every event of the inner source goes to the world's input state and, through the bridge,
// to the interface canvas, the way a touch screen's events reach both.
#pragma once
#include <memory>

#include "engine/input/InputSource.h"

namespace engine {
class World;
}

namespace game {

class CanvasInputFeed final : public engine::InputSource {
public:
    CanvasInputFeed(engine::World& world, std::unique_ptr<engine::InputSource> inner);

    // Adds a feed of `T` to the world's input system; the inner source for writing events to.
    // Attach before the canvas is first used, so that the canvas handles a frame's pointers
    // after the input state of that frame is built.
    template <class T, class... A>
    static T& Attach(engine::World& world, A&&... args) {
        auto inner = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *inner;
        AttachFeed(world, std::move(inner));
        return ref;
    }

    // The same with a source made elsewhere.
    static void AttachFeed(engine::World& world, std::unique_ptr<engine::InputSource> inner);

    void Poll(std::int64_t frame, std::vector<engine::InputEvent>& out) override;
    void SetTextInputActive(bool active) override;

private:
    engine::World& world_;
    std::unique_ptr<engine::InputSource> inner_;
    std::vector<engine::InputEvent> scratch_;
};

}  // namespace game
