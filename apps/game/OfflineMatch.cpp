#include "apps/game/OfflineMatch.h"

#include "engine/core/World.h"
#include "game/data/DataModel.h"
#include "game/data/EnumText.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"

namespace app {

using game::GameMode;
using game::MultiplayerController;
using game::TeamID;

bool OfflineMatch::Begin(engine::World& world, const std::string& mapName, const std::string& team, std::string& error) {
    if (!game::TryParseEnum(mapName, map_)) {
        error = "--map needs a map id such as Farm, not \"" + mapName + "\"";
        return false;
    }
    world_ = &world;
    team_ = team == "A" ? TeamID::TeamA : team == "B" ? TeamID::TeamB : TeamID::None;
    teamFight_ = !team.empty();
    return true;
}

void OfflineMatch::Poll() {
    if (!world_) return;
    engine::WorldScope scope(*world_);
    MultiplayerController* mc = MultiplayerController::instance;
    // Once start-up is over, as a press of the menu's offline button would come.
    if (!started_ && mc && game::DataModel::isTemplatesLoaded.get()) {
        // A deathmatch, a team fight when a side is given, or a survival on a zombie map.
        const game::Map* map = game::DataModel::instance ? game::DataModel::instance->GetMap(map_) : nullptr;
        MultiplayerController::gameType = map && map->isZombie ? GameMode::ZombieSurvival
                                          : captureFlag           ? GameMode::CaptureFlag
                                          : teamFight_            ? GameMode::TeamFight
                                                                  : GameMode::PvP;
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
}

}  // namespace app
