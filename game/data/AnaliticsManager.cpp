/*
 * Sends each figure as a custom event with a single parameter; the good's id goes out as a string
 * of its own, not as a view of the caller's text.
 */
#include "game/data/AnaliticsManager.h"

#include <string>

#include "engine/platform/analytics/Analytics.h"

namespace game {

void AnaliticsManager::SendCurrency(int balance) { engine::Analytics::CustomEvent("Currency", "Currency", balance); }

void AnaliticsManager::SendBuyGood(std::string_view goodId) {
    engine::Analytics::CustomEvent("BuyGood", "goodId", std::string(goodId));
}

}  // namespace game
