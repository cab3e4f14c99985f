// The analytics events of the profile and the shop.
#pragma once
#include <string_view>

namespace game {

struct AnaliticsManager {
    // "Currency" with the parameter "Currency" = the balance.
    static void SendCurrency(int balance);
    // "BuyGood" with the parameter "goodId".
    static void SendBuyGood(std::string_view goodId);
};

}  // namespace game
