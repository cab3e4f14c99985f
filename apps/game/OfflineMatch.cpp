#include "apps/game/OfflineMatch.h"

#include "engine/core/World.h"
#include "game/data/DataModel.h"
#include "game/data/EnumText.h"
#include "game/data/GameModes.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"

namespace app {

using game::GameMode;
using game::MultiplayerController;
using game::TeamID;

bool OfflineMatch::Begin(engine::World& world, const std::string& mapName, const std::string& team,
                         const std::string& mode, std::string& error) {
    if (!game::TryParseEnum(mapName, map_)) {
        error = "--map needs a map id such as Farm, not \"" + mapName + "\"";
        return false;
    }
    if (!mode.empty()) {
        GameMode m;
        if (!game::TryParseEnum(mode, m)) return error = "--mode: no mode \"" + mode + "\"", false;
        mode_ = m;
    }
    world_ = &world;
    team_ = team == "A" ? TeamID::TeamA : team == "B" ? TeamID::TeamB : TeamID::None;
    teamFight_ = !team.empty();
    return true;
}

bool OfflineMatch::Poll(std::string& error) {
    if (!world_) return true;
    engine::WorldScope scope(*world_);
    MultiplayerController* mc = MultiplayerController::instance;
    // Once start-up is over, as a press of the menu's offline button would come.
    if (!started_ && mc && game::DataModel::isTemplatesLoaded.get()) {
        const game::DataModel* data = game::DataModel::instance;
        if (!data) return error = "no catalogue in the start-up scene", false;
        // Without --mode: a deathmatch, a team fight when a side is given, a survival on a zombie map.
        const game::Map* map = data->GetMap(map_);
        const GameMode mode = mode_                   ? *mode_
                              : map && map->isZombie ? GameMode::ZombieSurvival
                              : teamFight_           ? GameMode::TeamFight
                                                     : GameMode::PvP;
        // A mode asked for by name must suit the map; the one inferred from --team plays as it always did
        // (the map pictures take team A's view of every map, the house too).
        if (std::string why = game::GameModes::WhyNot(*data, mode, map_); mode_ && !why.empty()) return error = why, false;
        MultiplayerController::gameType = mode;
        mc->selectedMapID = map_;
        mc->StartOfflineMode();
        mc->CreateRoomWithSelectedParams(false);
        started_ = true;
    }
    // The side from the command line stands in for the team panel's choice.
    if (started_ && !joined_ && team_ != TeamID::None && game::GameController::instance.get()) {
        MultiplayerController::JoinToTeam(team_);
        joined_ = true;
    }
    return true;
}

MenuChoiceCheck::MenuChoiceCheck(const AppOptions& o) {
    active_ = (o.autoplay == "offline" || o.autoplay == "create") && (!o.mode.empty() || !o.map.empty());
    if (!o.mode.empty()) game::TryParseEnum(o.mode, mode_);
    game::MapID map;
    if (!o.map.empty() && game::TryParseEnum(o.map, map)) map_ = map;
}

bool MenuChoiceCheck::Poll(engine::World& world, std::string& error) {
    if (!active_) return true;
    engine::WorldScope scope(world);
    const game::DataModel* data = game::DataModel::instance;
    if (!data || !game::DataModel::isTemplatesLoaded.get()) return true;
    active_ = false;
    if (!map_) return true;
    if (std::string why = game::GameModes::WhyNot(*data, mode_, *map_); !why.empty()) return error = why, false;
    return true;
}

}  // namespace app
