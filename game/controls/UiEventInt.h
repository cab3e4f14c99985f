// An interface event with one whole number, set in data like the canvas's own events.
#pragma once
#include "engine/ui/UiEvent.h"

namespace game {

struct UiEventInt : engine::UiEventT<int> {
    ENGINE_STRUCT(UiEventInt)
};

}  // namespace game
