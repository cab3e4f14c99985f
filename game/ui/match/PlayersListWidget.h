// The match's list of the players in the room, sorted by kills.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class PlayersListWidget : public engine::Behaviour {
    ENGINE_COMPONENT(PlayersListWidget, engine::Behaviour)

    engine::Ref<engine::Transform> totalListContainer, myteamListContainer, enemyListContainer;
    std::vector<engine::Ref<engine::GameObject>> rows;
    engine::Ref<engine::GameObject> playerListRowItem;

    // Every player sorted by kills: under "my team" and "enemies" in a team fight (by the local
    // player's own team), in one list otherwise.
    void ShowPlayersList();
    void Close();
    // Each frame while shown: the rows again after a score, a counter or a player changed, so
    // they add up to the team scores shown beside them.
    void Update() override;

private:
    void FillRows();
    bool subscribed_ = false;
    bool stale_ = false;
};

}  // namespace game
