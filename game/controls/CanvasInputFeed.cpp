/*
 * Wraps another input source and passes its events on twice: to the canvas through the bridge,
 * then to the input state through `out`.
 */
#include "game/controls/CanvasInputFeed.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/input/UiInputBridge.h"

namespace game {

CanvasInputFeed::CanvasInputFeed(engine::World& world, std::unique_ptr<engine::InputSource> inner)
    : world_(world), inner_(std::move(inner)) {}

void CanvasInputFeed::AttachFeed(engine::World& world, std::unique_ptr<engine::InputSource> inner) {
    engine::WorldScope scope(world);
    auto& input = world.AddSystem<engine::InputSystem>();
    // The canvas handles its queue after the input state is built, in the same input phase.
    engine::UiEventSystem::Of(world);
    input.AddSource<CanvasInputFeed>(world, std::move(inner));
}

void CanvasInputFeed::Poll(std::int64_t frame, std::vector<engine::InputEvent>& out) {
    // Events are appended to the list, so last frame's must go first or they would be fed again.
    scratch_.clear();
    inner_->Poll(frame, scratch_);
    engine::UiEventSystem& ui = engine::UiEventSystem::Of(world_);
    for (engine::InputEvent& e : scratch_) {
        // The canvas is fed before the move below, after which `e` no longer holds the event.
        engine::UiInputBridge::Feed(e, ui);
        out.push_back(std::move(e));
    }
}

void CanvasInputFeed::SetTextInputActive(bool active) { inner_->SetTextInputActive(active); }

}  // namespace game
