// The wheel model of one wheel type.
#pragma once
#include "engine/core/Reflection.h"
#include "game/data/GameEnums.h"

namespace game {

struct WheelItem {
    ENGINE_STRUCT(WheelItem)
    WheelType type = WheelType::Wheel1;
    engine::TemplateRef templateRef;  // "template" in data
};

}  // namespace game
