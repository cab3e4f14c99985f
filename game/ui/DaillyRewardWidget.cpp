/*
 * Pays a fixed number of coins at most once per calendar day. The last day taken is kept in the
 * preferences as a number, and availability is a plain comparison of it with today. OnEnable and
 * OnTakeBtn both end in Refresh, which swaps the button and the label.
 */
#include "game/ui/DaillyRewardWidget.h"

#include <ctime>
#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Text.h"
#include "game/data/LocalStore.h"

namespace game {

ENGINE_REGISTER(DaillyRewardWidget) {
    t.Field("rewardCoins", &DaillyRewardWidget::rewardCoins);
    t.Field("takeButton", &DaillyRewardWidget::takeButton);
    t.Field("takenLabel", &DaillyRewardWidget::takenLabel);
    t.Field("rewardLabel", &DaillyRewardWidget::rewardLabel);
    t.Method("OnTakeBtn", &DaillyRewardWidget::OnTakeBtn);
}

int DaillyRewardWidget::Today() {
    if (const auto& f = today.get()) return f();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 7 March 2024 (124, 2, 7) gives 20240307.
    // Later dates give larger numbers.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// The default 0 is below any real date, so a new player can take the reward at once.
int DaillyRewardWidget::LastDay() { return engine::PlayerPrefs::GetInt(LastDayKey, 0); }

// A clock set back a day does not pay twice: only a later day pays.
bool DaillyRewardWidget::Available() { return Today() > LastDay(); }

void DaillyRewardWidget::OnEnable() { Refresh(); }

void DaillyRewardWidget::Refresh() {
    const bool available = Available();
    if (takeButton) takeButton->SetActive(available);
    if (takenLabel) takenLabel->SetActive(!available);
    if (engine::Text* t = rewardLabel.get()) t->text = "+" + std::to_string(rewardCoins);
}

void DaillyRewardWidget::OnTakeBtn() {
    // Checked again on the press, as the button may have been shown before the state changed.
    if (!Available() || rewardCoins <= 0) return Refresh();
    // The day and the coins together: a crash in between leaves neither.
    {
        engine::PreferencesStore::Batch batch(engine::PlayerPrefs::Store());
        engine::PlayerPrefs::SetInt(LastDayKey, Today());
        LocalStore::GiveMoney(rewardCoins);
    }
    takenCount = takenCount.get() + 1;
    Refresh();
}

}  // namespace game
