/*
 * Turns a run's survival time into labels, a stored score and coins, once per run. Describe only
 * computes, while Show writes the results to the labels and the store. A latch keeps repeated
 * calls from paying again until OnPlayAgain clears it.
 */
#include "game/localization/LocalizatioManager.h"
#include "game/modes/SurvivalEndWindow.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferencesStore.h"
#include "game/character/CharacterCounters.h"
#include "game/character/CharacterReads.h"
#include "game/data/LocalStore.h"
#include "game/data/StorageController.h"
#include "game/match/GameController.h"

namespace game {

ENGINE_REGISTER(SurvivalEndWindow) {
    t.Field("currentScore", &SurvivalEndWindow::currentScore);
    t.Field("bestScore", &SurvivalEndWindow::bestScore);
    t.Field("rewardLabel", &SurvivalEndWindow::rewardLabel);
    t.Method("OnPlayAgain", &SurvivalEndWindow::OnPlayAgain);
    t.Method("OnMenuBtn", &SurvivalEndWindow::OnMenuBtn);
}

// Fractions are cut, and a negative score counts as 0. A run of 41.7 against a best of 30 gives
// score 41, the record text without a number, and 10 coins (41.7 / 4). Equalling the best isn't a
// record.
SurvivalEndWindow::Texts SurvivalEndWindow::Describe(float survivalScore, int storedBest) {
    Texts t;
    t.score = survivalScore > 0 ? static_cast<int>(survivalScore) : 0;
    auto text = [](const char* key) { return LocalizatioManager::GetStringByKey(key); };
    t.current = text("your_score") + ": " + std::to_string(t.score);
    t.best = storedBest < t.score ? text("new_record") : text("best_score") + ": " + std::to_string(storedBest);
    t.rewardCoins = survivalScore > 0 ? static_cast<int>(survivalScore / 4) : 0;
    t.reward = text("reward") + ": " + std::to_string(t.rewardCoins);
    return t;
}

void SurvivalEndWindow::Show(float survivalScore) {
    gameObject()->SetActive(true);
    // Comes after the activation, so a second call can reopen a hidden window but never credits
    // the reward twice.
    if (shown_) return;
    shown_ = true;
    // The best must be read before the new score is stored below, or a record would be compared
    // with itself.
    const Texts t = Describe(survivalScore, StorageController::survivalScore());
    if (currentScore) currentScore->text = t.current;
    if (bestScore) bestScore->text = t.best;
    if (rewardLabel) rewardLabel->text = t.reward;
    // The best and the coins it earned reach the disk together or not at all.
    engine::PreferencesStore::Batch together(engine::PlayerPrefs::Store());
    StorageController::SetSurvivalScore(t.score);
    if (t.rewardCoins > 0) LocalStore::GiveMoney(t.rewardCoins);
}

void SurvivalEndWindow::OnPlayAgain() {
    // The score is reset along with the latch: ZombieManager shows the window again for a dead
    // player whose score is above zero, which would pay the same run twice.
    shown_ = false;
    if (GameController* gc = GameController::instance; gc)
        if (engine::GameObject* our = character::ObjectOf(gc->OurCharacter()))
            if (CharacterCounters* counters = our->GetComponent<CharacterCounters>()) counters->ResetSurvivalScore();
    gameObject()->SetActive(false);
}

void SurvivalEndWindow::OnMenuBtn() {
    if (GameController* gc = GameController::instance) gc->GoToMainMenu();
}

}  // namespace game
