#include "game/net/MultiplayerController.h"

#include "game/match/GameController.h"
#include "netservice/client/Network.h"

namespace game {

ENGINE_REGISTER(MultiplayerController) {}

void MultiplayerController::JoinToTeam(TeamID team) {
    playerSelectedTeamID = team;
    if (GameController* gc = GameController::instance) gc->OnCompletlyConnected();
}

void MultiplayerController::OnGameSceneLeave() {
    playerSelectedTeamID = TeamID::None;
    netservice::Network* net = netservice::Network::Current();
    if (!net) return;
    using netservice::ClientState;
    const ClientState s = net->connectionState();
    if (s == ClientState::Disconnected || s == ClientState::Disconnecting || s == ClientState::Leaving) return;
    if (net->inRoom()) net->LeaveRoom();
}

}  // namespace game
