// The deathmatch's final table: the ranking with our reward (kills + 1 coins and experience);
// and what the team tables share with it: the summary of what a table showed, the ranking every
// peer agrees on and the payment. The rewards reach the profile in one write, so a crash right
// after the table shows keeps them; a table shown again for the same ended match pays nothing more.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"

namespace engine {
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

// A player's line of the summary; `me` is ours.
FinalTableSummary::Entry EntryOf(const CharacterMotor* p, const CharacterMotor* me);

// The ended match a table belongs to; 0 when no match has ended.
int EndedMatch();

// Pays coins, experience and a win in one profile write.
void PayMatchReward(int coins, int exp, bool win);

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

}  // namespace game
