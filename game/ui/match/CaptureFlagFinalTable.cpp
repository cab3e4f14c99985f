/*
 * Fills and shows the end table of a capture the flag match. ShowTable copies the two scores,
 * derives result and reward from them, pays once, publishes a summary through
 * FinalTable::lastShown and only then resets the scores. A routine lifts the lock panel shortly
 * afterwards and asks for the interstitial. The two button handlers pass straight on to
 * GameController.
 */
#include "game/ui/match/CaptureFlagFinalTable.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"
#include "game/modes/CaptureFlagModeManager.h"
#include "game/ui/match/FinalTable.h"
#include "game/ui/match/TeamFightFinalTable.h"

namespace game {

ENGINE_REGISTER(CaptureFlagFinalTable) {
    t.Field("totalExpLabel", &CaptureFlagFinalTable::totalExpLabel);
    t.Field("totalCoinsLabel", &CaptureFlagFinalTable::totalCoinsLabel);
    t.Field("teamAScoreText", &CaptureFlagFinalTable::teamAScoreText);
    t.Field("teamBScoreText", &CaptureFlagFinalTable::teamBScoreText);
    t.Field("lockPanel", &CaptureFlagFinalTable::lockPanel);
    t.Field("winLabel", &CaptureFlagFinalTable::winLabel);
    t.Field("defeatLabel", &CaptureFlagFinalTable::defeatLabel);
    t.Field("drawLabel", &CaptureFlagFinalTable::drawLabel);
    t.Method("OnLoadMenu", &CaptureFlagFinalTable::OnLoadMenu);
    t.Method("OnPlayAgain", &CaptureFlagFinalTable::OnPlayAgain);
}

namespace {
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
void SetText(engine::Text* t, int v) {
    if (t) t->text = std::to_string(v);
}
}  // namespace

void CaptureFlagFinalTable::ShowTable() {
    SetOn(gameObject(), true);
    SetOn(lockPanel.get(), true);
    GameController* gc = GameController::instance;
    CharacterMotor* me = gc ? gc->OurCharacter() : nullptr;
    CaptureFlagModeManager* manager = CaptureFlagModeManager::instance;
    // Without a mode manager both scores count as 0, which ends as a draw.
    const int a = manager ? manager->teamAScore : 0, b = manager ? manager->teamBScore : 0;
    // One rule for both team modes: a level score, 0:0 as well as 2:2, is a draw.
    winnerTeam = TeamFightFinalTable::WinnerOf(a, b);
    const TeamID myTeam = character::TeamOf(me);
    const bool draw = winnerTeam == TeamID::None;
    // The draw test comes first because a player without a team would otherwise match the None of
    // a level score and be shown as a winner.
    const bool won = !draw && winnerTeam == myTeam;
    SetOn(winLabel.get(), won);
    SetOn(defeatLabel.get(), !draw && !won);
    SetOn(drawLabel.get(), draw);
    // Ours on the left.
    const bool weAreB = myTeam == TeamID::TeamB;
    // With A on 2, B on 1 and us in team B, the left label reads 1 and the right one 2.
    SetText(teamAScoreText.get(), weAreB ? b : a);
    SetText(teamBScoreText.get(), weAreB ? a : b);
    const int coins = won ? WinCoins : OtherCoins, exp = won ? WinExp : OtherExp;
    SetText(totalCoinsLabel.get(), coins);
    SetText(totalExpLabel.get(), exp);

    FinalTableSummary summary;
    summary.mode = GameMode::CaptureFlag;
    summary.winner = winnerTeam;
    summary.matchesFinished = gc ? gc->matchesFinished : 0;
    // The summary keeps the order A, B, whichever side we are shown on.
    summary.teamScores = {a, b};
    for (CharacterMotor* p : RankByKills(gc ? gc->AllPlayersNotDublicated() : std::vector<CharacterMotor*>{}))
        summary.ranking.push_back(EntryOf(p, me));
    summary.coins = coins;
    summary.exp = exp;
    // Showing the table again for the same ended match fails this test, so the reward is paid
    // once; with no match finished it is 0 > 0 and nothing is paid.
    if (me && summary.matchesFinished > paidMatch_) {
        // The false leaves the wins count alone: only coins and experience are given here.
        PayMatchReward(coins, exp, false);
        paidMatch_ = summary.matchesFinished;
        summary.paid = true;
    }
    FinalTable::lastShown = summary;
    StartRoutine(UnlockThenAds());
    // Last, since everything above works from the scores of the match just ended.
    if (manager) manager->ResetScores();
}

engine::Routine CaptureFlagFinalTable::UnlockThenAds() {
    co_await engine::Seconds(LockSeconds);
    SetOn(lockPanel.get(), false);
    // The controller is looked up again after the wait instead of being kept across it.
    if (GameController* gc = GameController::instance) gc->RequestInterstitial();
}

void CaptureFlagFinalTable::HideTable() {
    SetOn(lockPanel.get(), false);
    SetOn(gameObject(), false);
}

void CaptureFlagFinalTable::OnLoadMenu() {
    if (GameController* gc = GameController::instance) gc->GoToMainMenu();
}

void CaptureFlagFinalTable::OnPlayAgain() {
    if (GameController* gc = GameController::instance) gc->OnClickPlayAgain();
}

}  // namespace game
