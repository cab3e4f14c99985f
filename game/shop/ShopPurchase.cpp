/*
 * Carries out a purchase or a choice against the stored profile. Buy pays and then goes through
 * Apply, which refuses items that are not owned, so payment has to come first.
 */
#include "game/shop/ShopPurchase.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/AnaliticsManager.h"
#include "game/data/LocalStore.h"
#include "game/data/ShopItem.h"
#include "game/data/StatisticsManager.h"
#include "game/data/StorageController.h"

namespace game {

bool ShopPurchase::Buy(ShopItem& item, ProductMode mode, std::string_view previewedCharacter) {
    // An owned item is applied again without a charge, and the result is true.
    if (item.IsBought()) return Apply(item, mode, previewedCharacter);
    if (item.IsLocked()) return false;
    {
        // The inner braces end the batch before the analytics call, so the event follows the
        // closed batch.
        engine::PreferencesStore::Batch purchase(engine::PlayerPrefs::Store());
        if (!LocalStore::BuyItem(&item)) {
            engine::Log::Info("not enough coins");
            return false;
        }
        Apply(item, mode, previewedCharacter);
        if (item.experience > 0) StatisticsManager::AddExp(item.experience);
    }
    AnaliticsManager::SendBuyGood(item.id);
    return true;
}

bool ShopPurchase::Apply(const ShopItem& item, ProductMode mode, std::string_view previewedCharacter) {
    if (!item.IsBought()) return false;
    switch (mode) {
    case ProductMode::WeaponsCat1:
    case ProductMode::WeaponsCat2:
        // With no character on show no gun is stored, yet the result is still true because the
        // item is owned.
        if (!previewedCharacter.empty()) StorageController::SetPlayerSelectedGun(previewedCharacter, item.id);
        break;
    case ProductMode::Players: StorageController::SetSelectedPlayer(item.id); break;
    default: break;
    }
    return true;
}

}  // namespace game
