// The settings of the match being played, held by the match controller.
#pragma once
#include <string>

#include "engine/core/Reflection.h"

namespace game {

struct GameConfigData {
    ENGINE_STRUCT(GameConfigData)
    int ArenaID = 0;
    double levelDuration = 225;  // seconds of one match
    // The saved sandbox game being loaded, as its stored JSON text; empty when none. Set while a
    // saved game loads and cleared when the match scene closes. Not data.
    std::string savedGame;
    // The mode itself is the session's (`MultiplayerController.gameType`), which sits above this layer.
};

}  // namespace game
