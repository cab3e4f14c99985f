/*
 * Registers a character's name and its maximum hit points, ranged 1 to 255.
 */
#include "game/character/PlayerInfo.h"

#include <algorithm>

namespace game {

ENGINE_REGISTER(PlayerInfo) {
    t.Field("name", &PlayerInfo::name);
    t.Field("max_hp", &PlayerInfo::max_hp).Range(1, 255);
}


}  // namespace game
