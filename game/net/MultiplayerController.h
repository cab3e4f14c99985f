// The session with the room service as the match sees it: the room's mode, the team the
// player chose, joining a team and leaving the match scene.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"

namespace game {

class MultiplayerController : public engine::Behaviour {
    ENGINE_COMPONENT(MultiplayerController, engine::Behaviour)

    static inline engine::WorldLocal<MultiplayerController*> instance{nullptr};
    // The mode of the current room.
    static inline engine::WorldLocal<GameMode> gameType{GameMode::PvP};
    // The team the local player chose; None outside team modes.
    static inline engine::WorldLocal<TeamID> playerSelectedTeamID{TeamID::None};

    // Stores the team and lets the match create the local character.
    static void JoinToTeam(TeamID team);
    // Clears the chosen team and leaves the room unless the connection is already going away.
    static void OnGameSceneLeave();
};

}  // namespace game
