/*
 * Registers the item's fields and derives ownership and the level lock from the profile, working
 * both out afresh at each call.
 */
#include "game/data/ShopItem.h"

#include "game/data/DataModel.h"
#include "game/data/StorageKeys.h"

namespace game {

ENGINE_REGISTER(ShopItem) {
    t.Field("icon", &ShopItem::icon);
    t.Field("id", &ShopItem::id);
    t.Field("price", &ShopItem::price).Range(0, 100000000);
    t.Field("isFreeGood", &ShopItem::isFreeGood);
    t.Field("openingLevel", &ShopItem::openingLevel).Range(0, 1000);
    t.Field("experience", &ShopItem::experience).Range(0, 100000000);
    t.Field("scaleForShop", &ShopItem::scaleForShop).Range(0, 100);
}

// Only 1 counts as bought; a stored 2 reads as not owned.
bool ShopItem::IsBought() const { return isFreeGood || StorageKeys::ItemBought.Get(id) == 1; }

void ShopItem::SetIsBought(bool bought) {
    StorageKeys::ItemBought.Set(id, bought ? 1 : 0);
}

bool ShopItem::IsLocked() const {
    if (IsBought()) return false;
    const DataModel* catalogue = DataModel::instance;
    // Without a catalogue instance the level is worked out from the stored experience and the
    // default level table.
    const int level = catalogue ? catalogue->PlayerLevelIndex()
                                : DataModel::LevelIndexFor(DataModel::PlayerExp(), DataModel::DefaultExpLevels());
    // Reaching the level is enough: level 3 against an `openingLevel` of 3 is unlocked.
    return level < openingLevel;
}

}  // namespace game
