/*
 * Shows the player's level index and slides a bar by experience. Start subscribes to ExpChanged
 * and also fills both at once, so the widget is right before the first event; OnDestroy has to
 * unsubscribe, because the callback captures this object.
 */
#include "game/ui/PlayerLevelWidget.h"

#include <algorithm>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/DataModel.h"
#include "game/data/StatisticsManager.h"

namespace game {

ENGINE_REGISTER(PlayerLevelWidget) {
    t.Field("playerLevelLabel", &PlayerLevelWidget::playerLevelLabel);
    t.Field("progressLine", &PlayerLevelWidget::progressLine);
}

void PlayerLevelWidget::Start() {
    StatisticsManager::ExpChanged->Subscribe(this, [this] { OnExpChanged(); });
    OnExpChanged();
}

void PlayerLevelWidget::OnDestroy() { StatisticsManager::ExpChanged->Unsubscribe(this); }

// Zero is the full position and -width the empty one: 150 of 200 on a bar 400 wide gives 0.75 *
// 400 - 400 = -100.
float PlayerLevelWidget::BarX(int exp, int levelMaxExp, float width) {
    if (levelMaxExp <= 0) return 0;  // past the last level: full
    // The total experience, as the design has it, not the part earned within the level.
    const float x = static_cast<float>(exp) / static_cast<float>(levelMaxExp) * width - width;
    // Experience past the threshold stops at full: 300 of 200 would give +200.
    return std::clamp(x, -width, 0.0f);
}

void PlayerLevelWidget::OnExpChanged() {
    DataModel* d = DataModel::instance;
    if (!d) return;
    if (engine::Text* t = playerLevelLabel.get()) t->text = std::to_string(d->PlayerLevelIndex());
    if (engine::RectTransform* bar = progressLine.get())
        bar->anchoredPosition.x = BarX(DataModel::PlayerExp(), d->CurrentLevelMaxExp(), bar->sizeDelta.x);
}

}  // namespace game
