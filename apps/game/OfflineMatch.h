// A match in a local room straight from the command line: the session controller's
// offline mode with the given map and mode, and the team join a team panel would make.
// Also the check of --mode and --map against the catalogue for the menu's ways to a game.
#pragma once
#include <optional>
#include <string>

#include "apps/game/AppOptions.h"
#include "game/data/GameEnums.h"

namespace engine {
class World;
}

namespace app {

class OfflineMatch {
public:
    // False (and `error`) for a map name that is not a map. `team`: "A", "B", "choose" or empty;
    // `mode`: a GameMode name or empty (then inferred from the map and the team).
    bool Begin(engine::World& world, const std::string& mapName, const std::string& team, const std::string& mode,
               std::string& error);
    // Each frame, before the world steps. False (and `error`) once the catalogue says the mode
    // and the map do not go together.
    bool Poll(std::string& error);

private:
    engine::World* world_ = nullptr;
    game::MapID map_ = game::MapID::Farm;
    game::TeamID team_ = game::TeamID::None;  // None in a team fight: left to the team panel
    std::optional<game::GameMode> mode_;
    bool teamFight_ = false;
    bool started_ = false;
    bool joined_ = false;
};

// --mode and --map of --autoplay offline or create, checked once the catalogue is loaded: the
// screen would not offer a map that does not fit the mode.
class MenuChoiceCheck {
public:
    explicit MenuChoiceCheck(const AppOptions& options);
    // False (and `error`) once the choice is known not to fit.
    bool Poll(engine::World& world, std::string& error);

private:
    bool active_ = false;
    game::GameMode mode_ = game::GameMode::TeamFight;  // the game type screen's first mode
    std::optional<game::MapID> map_;
};

}  // namespace app
