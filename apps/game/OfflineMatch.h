// A match in a local room straight from the command line: offline mode, a room with the
// given map, the map scene, and the team join that a team panel would otherwise make.
#pragma once
#include <string>

#include "game/data/GameEnums.h"

namespace engine {
class World;
}

namespace app {

class OfflineMatch {
public:
    // False (and `error`) for a map name that is not a map.
    bool Begin(engine::World& world, const std::string& mapName, const std::string& team, std::string& error);
    // Each frame, before the world steps.
    void Poll();

private:
    engine::World* world_ = nullptr;
    std::string scene_;
    game::TeamID team_ = game::TeamID::None;
    bool roomAsked_ = false;
    bool sceneAsked_ = false;
    bool joined_ = false;
};

}  // namespace app
