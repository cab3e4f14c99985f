// A match in a local room straight from the command line: the session controller's
// offline mode with the given map and mode, and the team join a team panel would make.
#pragma once
#include <string>

#include "game/data/GameEnums.h"

namespace engine {
class World;
}

namespace app {

class OfflineMatch {
public:
    // False (and `error`) for a map name that is not a map. `team`: "A", "B", "choose" or empty.
    bool Begin(engine::World& world, const std::string& mapName, const std::string& team, std::string& error);
    // Capture the flag instead of a team fight or deathmatch (a team side, or the panel, picks the team).
    bool captureFlag = false;
    // Each frame, before the world steps.
    void Poll();

private:
    engine::World* world_ = nullptr;
    game::MapID map_ = game::MapID::Farm;
    game::TeamID team_ = game::TeamID::None;  // None in a team fight: left to the team panel
    bool teamFight_ = false;
    bool started_ = false;
    bool joined_ = false;
};

}  // namespace app
