// The advertising and the menu's small rewards for the run's --report: "ads" (the pause left,
// shows started, completed and skipped, what is on show, the consent), "freeMoney", "rating",
// "dailyReward", "levelWidget" and "appLinks".
#pragma once
#include <nlohmann/json.hpp>

namespace game {

void AddAdsReport(nlohmann::json& report);

}  // namespace game
