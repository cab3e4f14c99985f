// The final table of capture the flag: both teams' captured flags, win, defeat or draw, and our
// reward (7 coins and 14 experience for the winners, 3 and 6 for everyone else), paid once per
// ended match. Showing it clears the mode's scores for the next match.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/data/GameEnums.h"

namespace engine {
class Text;
}

namespace game {

class CaptureFlagFinalTable : public engine::Behaviour {
    ENGINE_COMPONENT(CaptureFlagFinalTable, engine::Behaviour)

    static constexpr int WinCoins = 7, WinExp = 14;
    static constexpr int OtherCoins = 3, OtherExp = 6;
    static constexpr float LockSeconds = 0.35f;

    engine::Ref<engine::Text> totalExpLabel, totalCoinsLabel, teamAScoreText, teamBScoreText;
    engine::Ref<engine::GameObject> lockPanel;
    // Our addition: the result over the scores.
    engine::Ref<engine::GameObject> winLabel, defeatLabel, drawLabel;
    TeamID winnerTeam = TeamID::None;

    void ShowTable();
    void HideTable();
    void OnLoadMenu();
    void OnPlayAgain();

private:
    engine::Routine UnlockThenAds();
    int paidMatch_ = 0;
};

}  // namespace game
