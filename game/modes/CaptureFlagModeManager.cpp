#include "game/modes/CaptureFlagModeManager.h"

#include "engine/core/GameObject.h"
#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"
#include "game/modes/Flag.h"
#include "netservice/client/Network.h"
#include "netservice/client/RpcRegistry.h"

namespace game {

using netservice::Network;
using netservice::RpcCaller;
using netservice::RpcTarget;

ENGINE_REGISTER(CaptureFlagModeManager) {}

// Only the master counts captures: a score from anyone else is refused by the network.
NETWORK_RPCS(CaptureFlagModeManager) { t.Rpc("SyncCFScore", &CaptureFlagModeManager::SyncCFScore, RpcCaller::MasterClient); }

void CaptureFlagModeManager::Awake() { instance = this; }

void CaptureFlagModeManager::Start() {
    if (GameController::gameType() != GameMode::CaptureFlag) {
        engine::Destroy(this);
        return;
    }
    GameController::NewPlayerJoined->Subscribe(this, [this](CharacterMotor*) { OnNewPlayerJoined(); });
}

void CaptureFlagModeManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

// The carrier's own peer shows the message (SyncCFScore), not the master's.
void CaptureFlagModeManager::OnFlagCaptured(TeamID team, CharacterMotor*) {
    Network* net = Network::Current();
    if (!net || !net->isMasterClient()) return;
    if (team == TeamID::TeamB) ++teamBScore;
    else if (team == TeamID::TeamA) ++teamAScore;
    else return;
    if (netservice::NetworkView* v = networkView()) v->RPC("SyncCFScore", RpcTarget::All, teamAScore, teamBScore);
}

int CaptureFlagModeManager::MyTeamScore(TeamID team) const {
    if (team == TeamID::TeamA) return teamAScore;
    if (team == TeamID::TeamB) return teamBScore;
    return -1;
}

void CaptureFlagModeManager::ResetScores() {
    teamAScore = teamBScore = 0;
    ShowScores();
}

// The carrier's own peer says so: the pair arrives while his flag is still over his head there.
void CaptureFlagModeManager::SyncCFScore(int a, int b) {
    GameController* gc = GameController::instance;
    CharacterMotor* me = gc ? gc->OurCharacter() : nullptr;
    if (me && MyTeamScore(character::TeamOf(me)) >= 0 && (character::TeamOf(me) == TeamID::TeamA ? a : b) > MyTeamScore(character::TeamOf(me)))
        for (Flag* f : engine::FindObjectsOfType<Flag>())
            if (f->state() == Flag::State::Carried && f->owner() == me && f->myTeam != character::TeamOf(me))
                NoticeRaised->Raise(CapturedMessage);
    teamAScore = a;
    teamBScore = b;
    ShowScores();
}

void CaptureFlagModeManager::ShowScores() {
    GameController* gc = GameController::instance;
    CharacterMotor* me = gc ? gc->OurCharacter() : nullptr;
    if (!me) return;
    const bool weAreB = character::TeamOf(me) == TeamID::TeamB;
    CapturedFlagsShown->Raise(weAreB ? teamBScore : teamAScore, weAreB ? teamAScore : teamBScore);
}

// A newcomer hears the scores from the master (each flag tells its carrier or place itself).
void CaptureFlagModeManager::OnNewPlayerJoined() {
    Network* net = Network::Current();
    if (!net || !net->isMasterClient()) return;
    if (netservice::NetworkView* v = networkView()) v->RPC("SyncCFScore", RpcTarget::All, teamAScore, teamBScore);
}

}  // namespace game
