// What buying and applying a shop item change in the profile.
#pragma once
#include <string_view>

#include "game/data/GameEnums.h"

namespace game {

class ShopItem;

struct ShopPurchase {
    // Pays for the item, marks it bought, applies it and grants its experience, all in one
    // profile batch (a kill at any point leaves all of it or none), then sends "BuyGood".
    // False, changing nothing, when the coins fall short or the item is locked.
    static bool Buy(ShopItem& item, ProductMode mode, std::string_view previewedCharacter);
    // Stores the category's choice: the gun of the previewed character, or the character.
    // Vehicles, pets, horses and guards store nothing: owning them is enough. False when the
    // item is not owned (nothing stored).
    static bool Apply(const ShopItem& item, ProductMode mode, std::string_view previewedCharacter);
};

}  // namespace game
