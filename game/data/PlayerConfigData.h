// The look of the local character for a match; only the skin is filled in (the character id).
#pragma once
#include <string>

#include "engine/core/Reflection.h"

namespace game {

struct PlayerConfigData {
    ENGINE_STRUCT(PlayerConfigData)
    std::string SelectedSkinIndex;
    std::string HatId;
    std::string ShoesIndex;
    int ArmorIndex = 0;
    std::string SelectedEyesID;
    std::string SelectedSmileID;
};

}  // namespace game
