// What the sandbox may build and how fast: the catalogue's item entries by template name, the
// map's allowed categories and limits, and each player's creation budget on the master client.
// Every name that arrives from outside (a remote call, a saved game) is resolved here, never
// used as a path.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"

namespace game {

class InventoryEntry;
class InventoryObject;

class SandboxCatalogue {
public:
    // A player's budget: a burst of this many, then one more every RefillSeconds.
    static constexpr int RateBurst = 6;
    static constexpr double RefillSeconds = 0.5;
    // Zombies placed from the catalogue in a scene at once.
    static constexpr int MaxZombies = 5;

    // The catalogue's entry of that template name; none for any other name.
    static const InventoryEntry* Entry(std::string_view templateName);
    // The item's category when the catalogue has it and the running map allows it.
    static bool Allowed(std::string_view templateName, std::string* why = nullptr);
    static bool IsVehicleCategory(InventoryCategoryType c) {
        return c == InventoryCategoryType::Vehicles || c == InventoryCategoryType::OtherVehicles;
    }
    static bool FinitePosition(engine::Vector3 v);
    // Takes one creation from `actor`'s budget at game time `now`; false when it is spent.
    static bool TakeBudget(int actor, double now);
    static void ResetBudgets();
    // The owner (actor) of a view on this peer, 0 when none.
    static int OwnerOfView(int viewId);
    // The sandbox items on this peer that are not being removed.
    static std::vector<InventoryObject*> Items();
    // Of those, the zombies (items carrying a zombie).
    static int ZombieCount();
    // The categories of the catalogue that the running map allows and that hold sandbox items
    // (a category may also hold shop records, which are no items), in catalogue order.
    static std::vector<InventoryCategoryType> Categories();
    // The sandbox items of a category whose own category the map allows, in catalogue order.
    static std::vector<const InventoryEntry*> EntriesOf(InventoryCategoryType category);
    // A shop item (its record also in the shop) that the profile has not bought.
    static bool Locked(const InventoryEntry& entry);
    // Every template of the catalogue's items, as the network knows them.
    static void RegisterNetworkTemplates();

private:
    struct Budget {
        double tokens = RateBurst;
        double at = 0;
    };
    static inline engine::WorldLocal<std::map<int, Budget>> budgets_;
};

}  // namespace game
