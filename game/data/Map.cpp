/*
 * Registers a map's fields and answers two questions about it: whether a mode is in its list, and
 * which scene to load.
 */
#include "game/data/Map.h"

#include <algorithm>

#include "engine/core/Component.h"  // type registration
#include "game/data/EnumText.h"

namespace game {

ENGINE_REGISTER(Map) {
    t.Field("mapID", &Map::mapID);
    t.Field("name", &Map::name);
    t.Field("icon", &Map::icon);
    t.Field("order", &Map::order);
    t.Field("isZombie", &Map::isZombie);
    t.Field("teamFightCompatible", &Map::teamFightCompatible);
    t.Field("captureFlagCompatible", &Map::captureFlagCompatible);
    t.Field("compModes", &Map::compModes);
}

// Only `compModes` counts; flags such as `isZombie` are not consulted, and an empty list supports
// no mode.
bool Map::SupportsMode(GameMode mode) const {
    return std::find(compModes.begin(), compModes.end(), mode) != compModes.end();
}

// The displayed `name` plays no part, so it can change without touching the scene.
std::string Map::SceneName() const { return EnumName(mapID); }

}  // namespace game
