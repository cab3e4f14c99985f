// The team fight's final table: two columns with win, defeat or draw and a coin reward by rank,
// paid as the deathmatch's is (FinalTable.h).
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/data/GameEnums.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class TeamFightFinalTable : public engine::Behaviour {
    ENGINE_COMPONENT(TeamFightFinalTable, engine::Behaviour)

    engine::Ref<engine::GameObject> teamPlayerRowFinal;
    engine::Ref<engine::Transform> teamAPlayersScrollContent, teamBPlayersScrollContent;
    engine::Ref<engine::Text> totalExpLabel, totalCoinsLabel, teamAScoreText, teamBScoreText;
    engine::Ref<engine::GameObject> lockPanel, winLabel, defeatLabel, drawLabel;
    std::vector<int> winRewards{30, 20, 15, 10, 8, 6, 5, 4, 3, 2};
    std::vector<int> defeatRewards{10, 8, 6, 5, 4, 3, 2, 2, 1, 1};

    std::vector<engine::Ref<engine::GameObject>> rows;
    TeamID winnerTeam = TeamID::None;

    // A level score (0:0 as well as 3:3) is a draw: no winner, paid as a defeat.
    static TeamID WinnerOf(int teamAScore, int teamBScore);
    // The entry at `rank` (from 0), 0 beyond the list.
    static int RewardAt(const std::vector<int>& rewards, int rank);

    void ShowTable();
    void HideTable();
    void OnLoadMenu();
    void OnPlayAgain();
    void ShowAds();

private:
    int paidMatch_ = 0;
};

}  // namespace game
