// A map offered in the menus; its scene is named after `mapID`.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/data/GameEnums.h"

namespace game {

struct Map {
    ENGINE_STRUCT(Map)
    MapID mapID = MapID::Proto01;
    std::string name;  // shown on the map button
    engine::AssetRef icon;
    int order = 0;  // sort key, highest first
    bool isZombie = false;
    bool teamFightCompatible = false;
    bool captureFlagCompatible = false;
    std::vector<GameMode> compModes;

    bool SupportsMode(GameMode mode) const;
    // The scene that holds the map.
    std::string SceneName() const;
};

}  // namespace game
