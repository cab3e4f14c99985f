/*
 * Builds a JSON snapshot of the profile from the stored choices and the loaded catalogue.
 * Ownership is gathered first, then the selected gun of each character, and the applied pair is
 * picked out of that map last. With no DataModel the keys are all still there: coins and the
 * stored character if there is one, but no items and no guns.
 */
#include "game/shop/ProfileReport.h"

#include "game/data/DataModel.h"
#include "game/data/LocalStore.h"
#include "game/data/ShopItem.h"
#include "game/data/StorageController.h"
#include "game/data/StorageKeys.h"

namespace game {

nlohmann::json ProfileReport() {
    nlohmann::json r;
    r["coins"] = LocalStore::currencyBalance();
    nlohmann::json owned = nlohmann::json::array();
    // Typed as an object from the start, so a profile without guns reports {} and not null.
    nlohmann::json guns = nlohmann::json::object();
    DataModel* data = DataModel::instance;
    if (data) {
        auto add = [&](const std::vector<engine::Ref<engine::GameObject>>& list) {
            for (auto& o : list)
                if (ShopItem* item = o ? o->GetComponent<ShopItem>() : nullptr; item && item->IsBought()) owned.push_back(item->id);
        };
        add(data->Players);
        add(data->Bodyguards);
        for (auto& category : data->InventoryCategories) add(category.items);
        // Guns are owned by id, as their shop items (inside each character) read it.
        for (auto& info : data->gunInfos) {
            if (!info) continue;
            const GunInfo& g = info->gunInfo;
            // A free gun counts as owned without any stored purchase.
            if (g.isFreeItem || StorageKeys::ItemBought.Get(g.gunId) == 1) owned.push_back(g.gunId);
        }
        for (auto& p : data->Players)
            if (ShopItem* item = p ? p->GetComponent<ShopItem>() : nullptr)
                if (std::string gun = StorageController::GetPlayerSelectedGun(item->id); !gun.empty()) guns[item->id] = gun;
    }
    r["owned"] = owned;
    std::string player = StorageController::SelectedPlayer();
    // A stored id the catalogue does not know gives way to the first character, the rule
    // CreateMenuPlayer in the shop also follows.
    if (data && !data->IsPlayerId(player)) player = data->FirstPlayerId();
    nlohmann::json applied = nlohmann::json::array();
    if (!player.empty()) applied.push_back(player);
    if (guns.contains(player)) applied.push_back(guns[player]);
    r["applied"] = applied;
    r["gunsByCharacter"] = guns;
    return r;
}

}  // namespace game
