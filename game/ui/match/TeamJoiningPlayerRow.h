// One row of the team panel's lists: a player already in that team.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

namespace game {

class TeamJoiningPlayerRow : public engine::Behaviour {
    ENGINE_COMPONENT(TeamJoiningPlayerRow, engine::Behaviour)

    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Text> fragsCount;

    // The name as the player typed it: his markup is not ours to draw.
    void SetPlayerName(const std::string& name);
    void SetFragsCount(int frags);
};

}  // namespace game
