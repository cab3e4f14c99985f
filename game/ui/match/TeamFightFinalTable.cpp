/*
 * Shows the result of a team fight and pays the local player's coins. ShowTable does the work in
 * order: it takes the final scores and picks the label, rebuilds the rows from one ranking of both
 * teams, and works out the reward from the local player's place in it. It then pays at most once
 * per ended match, publishes the summary in FinalTable::lastShown, resets the team scores and ends
 * with ShowAds. The buttons only pass on to the game controller.
 */
#include "game/ui/match/TeamFightFinalTable.h"

#include <algorithm>
#include <string>

#include "engine/ui/Text.h"
#include "game/character/CharacterReads.h"
#include "game/match/GameController.h"
#include "game/ui/match/FinalTable.h"
#include "game/ui/match/TeamPlayerRowFinal.h"

namespace game {

namespace {
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
void SetText(engine::Text* t, const std::string& v) {
    if (t) t->text = v;
}
}  // namespace

ENGINE_REGISTER(TeamFightFinalTable) {
    t.Field("teamPlayerRowFinal", &TeamFightFinalTable::teamPlayerRowFinal);
    t.Field("teamAPlayersScrollContent", &TeamFightFinalTable::teamAPlayersScrollContent);
    t.Field("teamBPlayersScrollContent", &TeamFightFinalTable::teamBPlayersScrollContent);
    t.Field("totalExpLabel", &TeamFightFinalTable::totalExpLabel);
    t.Field("totalCoinsLabel", &TeamFightFinalTable::totalCoinsLabel);
    t.Field("teamAScoreText", &TeamFightFinalTable::teamAScoreText);
    t.Field("teamBScoreText", &TeamFightFinalTable::teamBScoreText);
    t.Field("lockPanel", &TeamFightFinalTable::lockPanel);
    t.Field("winLabel", &TeamFightFinalTable::winLabel);
    t.Field("defeatLabel", &TeamFightFinalTable::defeatLabel);
    t.Field("drawLabel", &TeamFightFinalTable::drawLabel);
    t.Field("winRewards", &TeamFightFinalTable::winRewards);
    t.Field("defeatRewards", &TeamFightFinalTable::defeatRewards);
    t.Method("OnLoadMenu", &TeamFightFinalTable::OnLoadMenu);
    t.Method("OnPlayAgain", &TeamFightFinalTable::OnPlayAgain);
}

TeamID TeamFightFinalTable::WinnerOf(int teamAScore, int teamBScore) {
    if (teamAScore == teamBScore) return TeamID::None;
    return teamAScore > teamBScore ? TeamID::TeamA : TeamID::TeamB;
}

// Negative entries count as 0, so a reward never takes coins away.
int TeamFightFinalTable::RewardAt(const std::vector<int>& rewards, int rank) {
    if (rank < 0 || rank >= static_cast<int>(rewards.size())) return 0;
    return std::max(0, rewards[static_cast<std::size_t>(rank)]);
}

void TeamFightFinalTable::ShowTable() {
    SetOn(gameObject(), true);
    // Stays on while the table is built; ShowAds takes it off again at the end.
    SetOn(lockPanel.get(), true);
    GameController* gc = GameController::instance;
    CharacterMotor* me = gc ? gc->OurCharacter() : nullptr;
    // The scores as the match ended: the master's reset may already be here.
    const TeamsScores scores = gc ? gc->finalTeamScores : TeamsScores{};
    winnerTeam = WinnerOf(scores.TeamAScore, scores.TeamBScore);
    const TeamID myTeam = me ? character::TeamOf(me) : TeamID::None;
    const bool draw = winnerTeam == TeamID::None;
    // The draw is ruled out first: with no winner and no local team both sides are None, and
    // comparing them alone would give a win. Without a local character a decided match shows as a
    // defeat.
    const bool won = !draw && winnerTeam == myTeam;
    SetOn(winLabel.get(), won);
    SetOn(defeatLabel.get(), !draw && !won);
    SetOn(drawLabel.get(), draw);

    // Rows from an earlier showing go first, or the players would be listed twice.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it) engine::Destroy(it->get());
    rows.clear();

    FinalTableSummary summary;
    summary.mode = GameMode::TeamFight;
    summary.winner = winnerTeam;
    summary.matchesFinished = EndedMatch();
    const std::vector<CharacterMotor*> ranked = RankByKills(gc ? gc->AllPlayersNotDublicated() : std::vector<CharacterMotor*>{});
    // Stays -1 when the local player isn't in the ranking: RewardAt then gives 0 coins and the
    // summary's rank becomes 0.
    int myRank = -1;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        CharacterMotor* p = ranked[i];
        // The place is among all players, not within the team. It is taken before the prefab check
        // below, so the reward doesn't depend on rows being made.
        if (me && character::ViewIdOf(p) == character::ViewIdOf(me)) myRank = static_cast<int>(i);
        summary.ranking.push_back(EntryOf(p, me));
        if (!teamPlayerRowFinal) continue;
        // Whoever is not in TeamA goes to the second column, a player without a team included.
        engine::Transform* parent =
            character::TeamOf(p) == TeamID::TeamA ? teamAPlayersScrollContent.get() : teamBPlayersScrollContent.get();
        engine::GameObject* o = engine::Instantiate(teamPlayerRowFinal.get(), parent);
        o->SetActive(true);
        o->transform()->SetLocalScale({1, 1, 1});
        rows.emplace_back(o);
        if (auto* row = o->GetComponent<TeamPlayerRowFinal>()) {
            row->SetName(character::InfoOf(p).name);
            row->SetKills(character::KillsOf(p));
            row->SetKillAssists(character::InfoOf(p).killAssistsCount);
            row->SetDeaths(character::InfoOf(p).deathCount);
            row->SetScore(character::ScoreOf(p));
            if (p == me) row->HighlightAsSelf();
        }
    }
    SetText(teamAScoreText.get(), std::to_string(scores.TeamAScore));
    SetText(teamBScoreText.get(), std::to_string(scores.TeamBScore));
    // With the default lists, third place overall has myRank 2 and earns 15 coins on a win, 6 on a
    // defeat or draw.
    const int coins = RewardAt(won ? winRewards : defeatRewards, myRank);
    SetText(totalExpLabel.get(), "0");
    SetText(totalCoinsLabel.get(), std::to_string(coins));
    summary.rank = myRank + 1;
    summary.coins = coins;
    // Guards against paying twice: the first showing after match 1 finds 1 > 0, pays and stores 1;
    // showing the table again finds 1 > 1 false and only displays the coins.
    if (me && summary.matchesFinished > paidMatch_) {
        PayMatchReward(coins, 0, false);
        paidMatch_ = summary.matchesFinished;
        summary.paid = true;
    }
    FinalTable::lastShown = summary;
    // Comes last, once the scores have been written to the labels and the winner to the summary.
    if (gc) gc->ResetTeamScore();
    ShowAds();
}

void TeamFightFinalTable::HideTable() {
    SetOn(lockPanel.get(), false);
    SetOn(gameObject(), false);
}

void TeamFightFinalTable::OnLoadMenu() {
    if (GameController* gc = GameController::instance) gc->GoToMainMenu();
}

void TeamFightFinalTable::OnPlayAgain() {
    if (GameController* gc = GameController::instance) gc->OnClickPlayAgain();
}

void TeamFightFinalTable::ShowAds() {
    // The panel is lifted before the request and without a game controller too, so the table's
    // buttons are never left behind it.
    SetOn(lockPanel.get(), false);
    if (GameController* gc = GameController::instance) gc->RequestInterstitial();
}

}  // namespace game
