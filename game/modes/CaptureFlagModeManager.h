// Capture the flag's scores: flags captured by each team in the current match. The master
// client counts a capture and sends both scores to every peer; a newcomer hears them from the
// master. It switches itself off in every other mode.
#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"
#include "netservice/client/NetworkBehaviour.h"

namespace game {

class CharacterMotor;

class CaptureFlagModeManager : public netservice::NetworkBehaviour {
    ENGINE_COMPONENT(CaptureFlagModeManager, netservice::NetworkBehaviour)

    static inline engine::WorldLocal<CaptureFlagModeManager*> instance{nullptr};
    // The scores changed here (a received pair or a reset): our team's first, the other's second.
    static inline engine::WorldLocal<engine::Event<int, int>> CapturedFlagsShown;
    // A notice for the match screen's message line (our carrier brought a flag home).
    static inline engine::WorldLocal<engine::Event<const std::string&>> NoticeRaised;

    static constexpr const char* CapturedMessage = "Flag captured! +1 score";

    int teamAScore = 0;
    int teamBScore = 0;

    // When created: the instance.
    void Awake() override;
    // Before the first frame: gone in other modes; else listens for newcomers.
    void Start() override;
    void OnDestroy() override;

    // On the master: one point for `team`, brought by `owner`.
    void OnFlagCaptured(TeamID team, CharacterMotor* owner);
    // The team's score; -1 for None.
    int MyTeamScore(TeamID team) const;
    // Both 0 here, and the HUD shows 0 and 0.
    void ResetScores();
    // The master's pair (the wire name is the method's).
    void SyncCFScore(int a, int b);

private:
    void ShowScores();
    void OnNewPlayerJoined();
};

}  // namespace game
