// The modes this build plays and the maps a room of each is played on. The game type screen,
// the room browser and the command line all read them here, so a mode that is built joins
// every one of them by its one line in Playable().
#pragma once
#include <string>
#include <vector>

#include "game/data/GameEnums.h"

namespace game {

class DataModel;
struct Map;

struct GameModes {
    // In the order the screens offer them.
    static const std::vector<GameMode>& Playable();
    static bool IsPlayable(GameMode mode);
    static bool IsTeamMode(GameMode mode) { return mode == GameMode::TeamFight || mode == GameMode::CaptureFlag; }
    // The catalogue's maps for a room of this mode, in the catalogue's order: team fight and
    // capture the flag keep the maps marked for them, zombie survival takes the zombie maps,
    // the other modes every ordinary map.
    static std::vector<const Map*> MapsFor(const DataModel& data, GameMode mode);
    // Empty when the mode is built and the map is one of its maps; else why not, in a sentence.
    static std::string WhyNot(const DataModel& data, GameMode mode, MapID map);
    // Why a mode that has a name is not offered: "" for a built one.
    static std::string WhyNotPlayable(GameMode mode);
};

}  // namespace game
