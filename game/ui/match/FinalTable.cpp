#include "game/ui/match/FinalTable.h"

#include <algorithm>

#include "engine/ui/RichText.h"
#include "engine/core/GeneralUtils.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterReads.h"
#include "game/data/LocalStore.h"
#include "game/data/StatisticsManager.h"
#include "game/data/StorageController.h"
#include "game/match/GameController.h"

namespace game {

ENGINE_REGISTER(FinalTableRow) {
    t.Field("orderLabel", &FinalTableRow::orderLabel);
    t.Field("nameLabel", &FinalTableRow::nameLabel);
    t.Field("fragsLabel", &FinalTableRow::fragsLabel);
    t.Field("rewardLabel", &FinalTableRow::rewardLabel);
    t.Field("icon", &FinalTableRow::icon);
    t.Field("highlightColor", &FinalTableRow::highlightColor);
}

ENGINE_REGISTER(FinalTable) {
    t.Field("scrollContent", &FinalTable::scrollContent);
    t.Field("finalTableRowTemplate", &FinalTable::finalTableRowTemplate);
    t.Field("totalExpLabel", &FinalTable::totalExpLabel);
    t.Field("totalCoinsLabel", &FinalTable::totalCoinsLabel);
    t.Field("lockPanel", &FinalTable::lockPanel);
    t.Method("OnLoadMenu", &FinalTable::OnLoadMenu);
    t.Method("OnPlayAgain", &FinalTable::OnPlayAgain);
}

ENGINE_REGISTER(TeamPlayerRowFinal) {
    t.Field("playerIcon", &TeamPlayerRowFinal::playerIcon);
    t.Field("background", &TeamPlayerRowFinal::background);
    t.Field("playerName", &TeamPlayerRowFinal::playerName);
    t.Field("kills", &TeamPlayerRowFinal::kills);
    t.Field("killAssists", &TeamPlayerRowFinal::killAssists);
    t.Field("deaths", &TeamPlayerRowFinal::deaths);
    t.Field("score", &TeamPlayerRowFinal::score);
    t.Field("highlightColor", &TeamPlayerRowFinal::highlightColor);
}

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

namespace {
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
void SetText(engine::Text* t, const std::string& v) {
    if (t) t->text = v;
}
// The ended match a table belongs to; 0 when no match has ended.
int EndedMatch() {
    GameController* gc = GameController::instance;
    return gc ? gc->matchesFinished : 0;
}
FinalTableSummary::Entry EntryOf(const CharacterMotor* p, const CharacterMotor* me) {
    return {character::InfoOf(p).name, character::ViewIdOf(p), character::KillsOf(p), character::TeamOf(p), p == me};
}
}  // namespace

std::vector<CharacterMotor*> RankByKills(std::vector<CharacterMotor*> players) {
    std::erase(players, nullptr);
    std::sort(players.begin(), players.end(), [](const CharacterMotor* a, const CharacterMotor* b) {
        if (character::KillsOf(a) != character::KillsOf(b)) return character::KillsOf(a) > character::KillsOf(b);
        return character::ViewIdOf(a) < character::ViewIdOf(b);
    });
    return players;
}

void PayMatchReward(int coins, int exp, bool win) {
    engine::PreferencesStore::Batch reward(engine::PlayerPrefs::Store());
    if (win) StorageController::IncreaseWinsCount();
    if (exp > 0) StatisticsManager::AddExp(exp);
    if (coins > 0) LocalStore::GiveMoney(coins);
}

void FinalTable::OnEnable() { MakeTable(); }

void FinalTable::MakeTable() {
    SetOn(lockPanel.get(), true);
    GameController* gc = GameController::instance;
    CharacterMotor* me = gc ? gc->OurCharacter() : nullptr;
    FinalTableSummary summary;
    summary.mode = GameMode::PvP;
    summary.matchesFinished = EndedMatch();
    const std::vector<CharacterMotor*> ranked = RankByKills(gc ? gc->AllPlayersNotDublicated() : std::vector<CharacterMotor*>{});
    if (scrollContent) engine::GeneralUtils::RemoveAllChilds(scrollContent.get());
    const bool pay = summary.matchesFinished > paidMatch_;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        CharacterMotor* p = ranked[i];
        const int rank = static_cast<int>(i) + 1;
        const int reward = GetRewardByFrag(character::KillsOf(p));
        summary.ranking.push_back(EntryOf(p, me));
        if (finalTableRowTemplate && scrollContent) {
            engine::GameObject* o = engine::Instantiate(finalTableRowTemplate.get(), scrollContent.get());
            o->SetActive(true);
            o->transform()->SetLocalScale({1, 1, 1});
            if (auto* row = o->GetComponent<FinalTableRow>()) {
                SetText(row->orderLabel.get(), std::to_string(rank));
                SetText(row->nameLabel.get(), engine::EscapeRichText(character::InfoOf(p).name));
                SetText(row->fragsLabel.get(), std::to_string(character::KillsOf(p)));
                SetText(row->rewardLabel.get(), std::to_string(reward));
                if (p == me)
                    if (auto* img = o->GetComponent<engine::Image>()) img->color = row->highlightColor;
            }
        }
        if (p != me) continue;
        summary.rank = rank;
        summary.coins = summary.exp = reward;
        SetText(totalExpLabel.get(), std::to_string(reward));
        SetText(totalCoinsLabel.get(), std::to_string(reward));
        if (pay) PayMatchReward(reward, reward, rank == 1);
    }
    if (pay && me) {
        paidMatch_ = summary.matchesFinished;
        summary.paid = true;
    }
    lastShown = summary;
    ShowAds();
}

void FinalTable::OnLoadMenu() {
    if (GameController* gc = GameController::instance) gc->GoToMainMenu();
}

void FinalTable::OnPlayAgain() {
    SetOn(lockPanel.get(), false);
    if (GameController* gc = GameController::instance) gc->OnClickPlayAgain();
}

void FinalTable::ShowAds() {
    SetOn(lockPanel.get(), false);
    if (GameController* gc = GameController::instance) gc->RequestInterstitial();
}

// A name as typed: markup from another peer is drawn as its letters.
void TeamPlayerRowFinal::SetName(const std::string& v) { SetText(playerName.get(), engine::EscapeRichText(v)); }
void TeamPlayerRowFinal::SetKills(int v) { SetText(kills.get(), std::to_string(v)); }
void TeamPlayerRowFinal::SetKillAssists(int v) { SetText(killAssists.get(), std::to_string(v)); }
void TeamPlayerRowFinal::SetDeaths(int v) { SetText(deaths.get(), std::to_string(v)); }
void TeamPlayerRowFinal::SetScore(int v) { SetText(score.get(), std::to_string(v)); }

void TeamPlayerRowFinal::HighlightAsSelf() {
    if (background) background->color = highlightColor;
    for (auto* t : {playerName.get(), kills.get(), killAssists.get(), score.get(), deaths.get()})
        if (t) t->fontStyle = engine::FontStyle::Bold;
}

TeamID TeamFightFinalTable::WinnerOf(int teamAScore, int teamBScore) {
    if (teamAScore == teamBScore) return TeamID::None;
    return teamAScore > teamBScore ? TeamID::TeamA : TeamID::TeamB;
}

int TeamFightFinalTable::RewardAt(const std::vector<int>& rewards, int rank) {
    if (rank < 0 || rank >= static_cast<int>(rewards.size())) return 0;
    return std::max(0, rewards[static_cast<std::size_t>(rank)]);
}

void TeamFightFinalTable::ShowTable() {
    SetOn(gameObject(), true);
    SetOn(lockPanel.get(), true);
    GameController* gc = GameController::instance;
    CharacterMotor* me = gc ? gc->OurCharacter() : nullptr;
    // The scores as the match ended: the master's reset may already be here.
    const TeamsScores scores = gc ? gc->finalTeamScores : TeamsScores{};
    winnerTeam = WinnerOf(scores.TeamAScore, scores.TeamBScore);
    const TeamID myTeam = me ? character::TeamOf(me) : TeamID::None;
    const bool draw = winnerTeam == TeamID::None;
    const bool won = !draw && winnerTeam == myTeam;
    SetOn(winLabel.get(), won);
    SetOn(defeatLabel.get(), !draw && !won);
    SetOn(drawLabel.get(), draw);

    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it) engine::Destroy(it->get());
    rows.clear();

    FinalTableSummary summary;
    summary.mode = GameMode::TeamFight;
    summary.winner = winnerTeam;
    summary.matchesFinished = EndedMatch();
    const std::vector<CharacterMotor*> ranked = RankByKills(gc ? gc->AllPlayersNotDublicated() : std::vector<CharacterMotor*>{});
    int myRank = -1;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        CharacterMotor* p = ranked[i];
        if (me && character::ViewIdOf(p) == character::ViewIdOf(me)) myRank = static_cast<int>(i);
        summary.ranking.push_back(EntryOf(p, me));
        if (!teamPlayerRowFinal) continue;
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
    const int coins = RewardAt(won ? winRewards : defeatRewards, myRank);
    SetText(totalExpLabel.get(), "0");
    SetText(totalCoinsLabel.get(), std::to_string(coins));
    summary.rank = myRank + 1;
    summary.coins = coins;
    if (me && summary.matchesFinished > paidMatch_) {
        PayMatchReward(coins, 0, false);
        paidMatch_ = summary.matchesFinished;
        summary.paid = true;
    }
    FinalTable::lastShown = summary;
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
    SetOn(lockPanel.get(), false);
    if (GameController* gc = GameController::instance) gc->RequestInterstitial();
}

}  // namespace game
