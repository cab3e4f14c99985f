// What the menu shows, for the run's --report: "screen" (the screen up, null outside the menu),
// "roomBrowser" (its page, page count and rows, the password window and the failure panels),
// "gameType" (the game type screen's choices) and "mode" and "map" of the room we are in.
#pragma once
#include <nlohmann/json.hpp>

namespace game {

void AddMenuReport(nlohmann::json& report);

}  // namespace game
