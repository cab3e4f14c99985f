#include "apps/game/OfflineMatch.h"

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/data/EnumText.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "netservice/client/Network.h"

namespace app {

using game::GameMode;
using game::MapID;
using game::TeamID;

bool OfflineMatch::Begin(engine::World& world, const std::string& mapName, const std::string& team, std::string& error) {
    MapID map;
    if (!game::TryParseEnum(mapName, map)) {
        error = "--map needs a map id such as Farm, not \"" + mapName + "\"";
        return false;
    }
    world_ = &world;
    scene_ = game::EnumName(map);
    team_ = team == "A" ? TeamID::TeamA : team == "B" ? TeamID::TeamB : TeamID::None;
    engine::WorldScope scope(world);
    game::MultiplayerController::gameType = team_ == TeamID::None ? GameMode::PvP : GameMode::TeamFight;
    netservice::Network& net = netservice::Network::Of(world);
    if (!net.SetOfflineMode(true)) {
        error = "offline mode could not start";
        return false;
    }
    return true;
}

void OfflineMatch::Poll() {
    if (!world_) return;
    engine::WorldScope scope(*world_);
    netservice::Network* net = netservice::Network::Current();
    if (!net) return;
    if (!roomAsked_ && net->connected() && !net->inRoom()) {
        netservice::Table props;
        props["md"] = netservice::Value(static_cast<std::uint8_t>(game::MultiplayerController::gameType.get()));
        MapID map;
        game::TryParseEnum(scene_, map);
        props["mp"] = netservice::Value(static_cast<std::uint8_t>(map));
        netservice::RoomOptions options;
        options.maxPlayers = game::GameController::MaxRoomPlayers;
        roomAsked_ = net->CreateRoom("Offline", options, props);
    }
    if (roomAsked_ && !sceneAsked_ && net->inRoom()) {
        engine::SceneManager::LoadScene(scene_);
        sceneAsked_ = true;
    }
    // No team panel yet: the side comes from the command line.
    if (sceneAsked_ && !joined_ && team_ != TeamID::None && game::GameController::instance.get()) {
        game::MultiplayerController::JoinToTeam(team_);
        joined_ = true;
    }
}

}  // namespace app
