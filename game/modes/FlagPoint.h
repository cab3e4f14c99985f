// A capture point of capture the flag: a flag of another team carried into it is captured, a
// team's own dropped flag carried into it goes home. Coloured as its team's flag is.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/data/GameEnums.h"

namespace game {

class FlagPoint : public engine::Behaviour {
    ENGINE_COMPONENT(FlagPoint, engine::Behaviour)

    static constexpr const char* Tag = "FlagPoint";

    TeamID team = TeamID::None;            // the team the point belongs to
    TeamID parentTeamBase = TeamID::None;  // not read

    // Before the first frame: off in other modes; else coloured once our player is there.
    void Start() override;

private:
    engine::Routine StartBody();
};

}  // namespace game
