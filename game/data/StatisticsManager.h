// The one way to award experience: stores it and tells the level widget.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"

namespace game {

struct StatisticsManager {
    static inline engine::WorldLocal<engine::Event<>> ExpChanged;

    static void AddExp(int val);
};

}  // namespace game
