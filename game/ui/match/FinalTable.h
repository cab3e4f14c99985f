// The final tables of a match: the deathmatch ranking with our reward (kills + 1 coins and
// experience), and the team fight's two columns with win, defeat or draw and a coin reward by
// rank. The rewards reach the profile in one write, so a crash right after the table shows
// keeps them; a table shown again for the same ended match pays nothing more.
#pragma once
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class CharacterMotor;

// What the last final table showed, for the run's report.
struct FinalTableSummary {
    struct Entry {
        std::string name;
        int viewId = 0;
        int kills = 0;
        TeamID team = TeamID::None;
        bool isMine = false;
    };
    GameMode mode = GameMode::PvP;
    std::vector<Entry> ranking;  // best first
    std::optional<TeamID> winner;  // team modes: None is a draw; deathmatch: unset
    std::optional<std::pair<int, int>> teamScores;  // capture the flag: flags of team A and B
    int rank = 0;                  // ours, from 1
    int coins = 0, exp = 0;
    int matchesFinished = 0;       // the ended match it belongs to
    bool paid = false;             // this showing paid the reward
};

// The ranking every peer agrees on: kills, highest first; equal kills by view id.
std::vector<CharacterMotor*> RankByKills(std::vector<CharacterMotor*> players);

// Pays coins, experience and a win in one profile write.
void PayMatchReward(int coins, int exp, bool win);

class FinalTableRow : public engine::Behaviour {
    ENGINE_COMPONENT(FinalTableRow, engine::Behaviour)
    engine::Ref<engine::Text> orderLabel, nameLabel, fragsLabel, rewardLabel;
    engine::Ref<engine::Image> icon;
    engine::Color highlightColor = engine::Color{1.0f, 0.85f, 0.3f, 0.6f};
};

class FinalTable : public engine::Behaviour {
    ENGINE_COMPONENT(FinalTable, engine::Behaviour)

    static inline engine::WorldLocal<std::optional<FinalTableSummary>> lastShown;

    struct PlayerStruct {
        std::string name;
        int frags = 0;
        bool isMine = false;
    };

    engine::Ref<engine::Transform> scrollContent;
    engine::Ref<engine::GameObject> finalTableRowTemplate;
    engine::Ref<engine::Text> totalExpLabel, totalCoinsLabel;
    engine::Ref<engine::GameObject> lockPanel;

    static int GetRewardByFrag(int frags) { return frags + 1; }

    // Each time the table is enabled (the match has ended): built and paid.
    void OnEnable() override;
    void MakeTable();
    void OnLoadMenu();
    void OnPlayAgain();
    void ShowAds();

private:
    int paidMatch_ = 0;  // the ended match (GameController::matchesFinished) already paid
};

class TeamPlayerRowFinal : public engine::Behaviour {
    ENGINE_COMPONENT(TeamPlayerRowFinal, engine::Behaviour)
    engine::Ref<engine::Image> playerIcon, background;
    engine::Ref<engine::Text> playerName, kills, killAssists, deaths, score;
    engine::Color highlightColor = engine::Color{1.0f, 0.85f, 0.3f, 0.6f};

    void SetName(const std::string& v);
    void SetKills(int v);
    void SetKillAssists(int v);
    void SetDeaths(int v);
    void SetScore(int v);
    void HighlightAsSelf();
};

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
