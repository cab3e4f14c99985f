/*
 * Registers the match settings that data may set; savedGame is left out, being run-time state.
 */
#include "game/data/GameConfigData.h"

#include "engine/core/Component.h"  // type registration

namespace game {

ENGINE_REGISTER(GameConfigData) {
    t.Field("ArenaID", &GameConfigData::ArenaID);
    t.Field("levelDuration", &GameConfigData::levelDuration).Range(0, 86400);
}

}  // namespace game
