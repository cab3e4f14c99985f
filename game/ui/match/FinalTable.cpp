/*
 * Builds the ranked end table each time it is enabled, and holds the ranking and payout helpers
 * that the capture the flag table shares. MakeTable sorts the players, adds a row for each, pays
 * our own reward at most once per finished match and stores the result in lastShown. It ends in
 * ShowAds, which unlocks the table and asks for the interstitial. The match counter from
 * GameController, compared with paidMatch_, is what prevents a second payment.
 */
#include "game/ui/match/FinalTable.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/core/GeneralUtils.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterReads.h"
#include "game/data/LocalStore.h"
#include "game/data/StatisticsManager.h"
#include "game/data/StorageController.h"
#include "game/match/GameController.h"
#include "game/ui/match/FinalTableRow.h"

namespace game {

namespace {
void SetOn(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
void SetText(engine::Text* t, const std::string& v) {
    if (t) t->text = v;
}
}  // namespace

// Gives 0 without a controller, which can never exceed paidMatch_, so nothing is paid then.
int EndedMatch() {
    GameController* gc = GameController::instance;
    return gc ? gc->matchesFinished : 0;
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

FinalTableSummary::Entry EntryOf(const CharacterMotor* p, const CharacterMotor* me) {
    return {character::InfoOf(p).name, character::ViewIdOf(p), character::KillsOf(p), character::TeamOf(p), p == me};
}

std::vector<CharacterMotor*> RankByKills(std::vector<CharacterMotor*> players) {
    // Nulls go first, since the comparison and the callers read every remaining player.
    std::erase(players, nullptr);
    std::sort(players.begin(), players.end(), [](const CharacterMotor* a, const CharacterMotor* b) {
        if (character::KillsOf(a) != character::KillsOf(b)) return character::KillsOf(a) > character::KillsOf(b);
        // Equal kills fall back to the lower view id, because std::sort does not keep the order of
        // ties. Kills 3, 5, 3 with ids 7, 9, 2 give the order 9, 2, 7.
        return character::ViewIdOf(a) < character::ViewIdOf(b);
    });
    return players;
}

void PayMatchReward(int coins, int exp, bool win) {
    // Lives until the function returns, so it spans all the writes below.
    engine::PreferencesStore::Batch reward(engine::PlayerPrefs::Store());
    if (win) StorageController::IncreaseWinsCount();
    // Zero or negative amounts are skipped, so a reward of 0 changes neither experience nor money.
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
    // The rows of the previous showing go first; otherwise each enabling would add to them.
    if (scrollContent) engine::GeneralUtils::RemoveAllChilds(scrollContent.get());
    // Decided once before the loop, as paidMatch_ moves on only after it. When the table is
    // enabled again for the same match, it shows the reward without paying it.
    const bool pay = summary.matchesFinished > paidMatch_;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        CharacterMotor* p = ranked[i];
        const int rank = static_cast<int>(i) + 1;
        const int reward = GetRewardByFrag(character::KillsOf(p));
        summary.ranking.push_back(EntryOf(p, me));
        // Rows are optional: without a template or a container, the summary and the payment still
        // go ahead.
        if (finalTableRowTemplate && scrollContent) {
            engine::GameObject* o = engine::Instantiate(finalTableRowTemplate.get(), scrollContent.get());
            o->SetActive(true);
            o->transform()->SetLocalScale({1, 1, 1});
            if (auto* row = o->GetComponent<FinalTableRow>()) {
                SetText(row->orderLabel.get(), std::to_string(rank));
                // Escaped so that markup typed into a name is shown as text and does not style the
                // row.
                SetText(row->nameLabel.get(), engine::EscapeRichText(character::InfoOf(p).name));
                SetText(row->fragsLabel.get(), std::to_string(character::KillsOf(p)));
                SetText(row->rewardLabel.get(), std::to_string(reward));
                if (p == me)
                    if (auto* img = o->GetComponent<engine::Image>()) img->color = row->highlightColor;
            }
        }
        // From here on only our own entry counts. The ranking holds no nulls, so without a
        // character of ours this part is skipped for every player.
        if (p != me) continue;
        summary.rank = rank;
        // One amount, derived from our kills, serves as both coins and experience.
        summary.coins = summary.exp = reward;
        SetText(totalExpLabel.get(), std::to_string(reward));
        SetText(totalCoinsLabel.get(), std::to_string(reward));
        // Only first place adds to the wins count; a tie at the top is settled by view id, so one
        // player at most is first.
        if (pay) PayMatchReward(reward, reward, rank == 1);
    }
    if (pay && me) {
        paidMatch_ = summary.matchesFinished;
        summary.paid = true;
    }
    // Stored after the payment, so that its paid flag is already settled for whoever reads it.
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

}  // namespace game
