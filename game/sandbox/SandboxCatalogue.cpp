/*
 * Resolves template names against the data model's categories and decides what may be built and
 * how fast. Allowed builds on Entry for a single name, while Categories and EntriesOf share
 * SandboxEntries, so the lists and the check apply the same map rule. Without a DataModel the
 * lookups come back empty; without an ArenaScript no category is barred. Budgets persist per actor
 * between calls, but items and zombies are counted afresh from the scene.
 */
#include "game/sandbox/SandboxCatalogue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/match/ArenaScript.h"
#include "game/data/DataModel.h"
#include "game/data/EnumText.h"
#include "game/data/InventoryEntry.h"
#include "game/data/ShopItem.h"
#include "game/modes/InvZombie.h"
#include "game/sandbox/InventoryObject.h"
#include "game/sandbox/SavedGameText.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkTemplates.h"

namespace game {

const InventoryEntry* SandboxCatalogue::Entry(std::string_view templateName) {
    const DataModel* data = DataModel::instance;
    if (!data || templateName.empty()) return nullptr;
    // A namesake without an InventoryEntry is passed over and the search goes on, so it cannot
    // hide a real item further down.
    for (const InventoryCategory& c : data->InventoryCategories)
        for (const auto& r : c.items)
            if (const engine::GameObject* o = r.get(); o && o->name == templateName)
                if (const auto* entry = o->GetComponent<InventoryEntry>()) return entry;
    return nullptr;
}

bool SandboxCatalogue::Allowed(std::string_view templateName, std::string* why) {
    const InventoryEntry* entry = Entry(templateName);
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    // The name may come from a remote call, so at most 64 characters of it reach the message.
    if (!entry) return fail("no catalogue item \"" + std::string(templateName.substr(0, 64)) + "\"");
    const ArenaScript* arena = ArenaScript::instance;
    if (arena && !arena->IsCategoryAllowed(entry->category))
        return fail("the map allows no " + EnumName(entry->category));
    return true;
}

bool SandboxCatalogue::FinitePosition(engine::Vector3 v) { return SavedGameText::FinitePosition(v); }

bool SandboxCatalogue::TakeBudget(int actor, double now) {
    // An actor seen for the first time gets a full budget here, through the defaults of Budget.
    Budget& b = (*budgets_)[actor];
    // Refills by elapsed time, fractions included: 2 tokens at time 10 become 4 at time 11, and
    // taking one leaves 3. A time that is not later adds nothing.
    if (now > b.at) {
        b.tokens = std::min<double>(RateBurst, b.tokens + (now - b.at) / RefillSeconds);
        b.at = now;
    }
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

// Drops the stored times too, so a clock that starts over does not hold back the refill.
void SandboxCatalogue::ResetBudgets() { budgets_->clear(); }

int SandboxCatalogue::OwnerOfView(int viewId) {
    netservice::Network* net = netservice::Network::Current();
    netservice::NetworkView* v = net ? net->FindView(viewId) : nullptr;
    return v ? v->ownerActor() : 0;
}

std::vector<InventoryObject*> SandboxCatalogue::Items() {
    std::vector<InventoryObject*> out;
    for (InventoryObject* o : engine::FindObjectsOfType<InventoryObject>())
        if (!o->isDestroyed() && !o->gameObject()->isDestroyed() && o->GetComponent<netservice::NetworkView>())
            out.push_back(o);
    return out;
}

namespace {
std::vector<const InventoryEntry*> SandboxEntries(const InventoryCategory& c) {
    std::vector<const InventoryEntry*> out;
    const ArenaScript* arena = ArenaScript::instance;
    // The entry's own category is tested, not that of the list holding it, so an allowed category
    // can still lose items.
    for (const auto& r : c.items)
        if (const InventoryEntry* e = r ? r->GetComponent<InventoryEntry>() : nullptr)
            if (!arena || arena->IsCategoryAllowed(e->category)) out.push_back(e);
    return out;
}
}  // namespace

int SandboxCatalogue::ZombieCount() {
    int n = 0;
    for (InventoryObject* o : Items()) n += o->GetComponent<InvZombie>() ? 1 : 0;
    return n;
}

bool SandboxCatalogue::Locked(const InventoryEntry& entry) {
    const ShopItem* shop = entry.GetComponent<ShopItem>();
    return shop && !shop->IsBought();
}

std::vector<InventoryCategoryType> SandboxCatalogue::Categories() {
    std::vector<InventoryCategoryType> out;
    const DataModel* data = DataModel::instance;
    const ArenaScript* arena = ArenaScript::instance;
    if (!data) return out;
    for (const InventoryCategory& c : data->InventoryCategories)
        if ((!arena || arena->IsCategoryAllowed(c.categoryType)) && !SandboxEntries(c).empty()) out.push_back(c.categoryType);
    return out;
}

std::vector<const InventoryEntry*> SandboxCatalogue::EntriesOf(InventoryCategoryType category) {
    const DataModel* data = DataModel::instance;
    if (!data) return {};
    // The first category of this type decides; its entries are still filtered by the map.
    for (const InventoryCategory& c : data->InventoryCategories)
        if (c.categoryType == category) return SandboxEntries(c);
    return {};
}

void SandboxCatalogue::RegisterNetworkTemplates() {
    const DataModel* data = DataModel::instance;
    if (!data) return;
    // Registration ignores the map's limits, so Allowed must still be asked before an item is
    // made.
    for (const InventoryCategory& c : data->InventoryCategories)
        for (const auto& r : c.items)
            if (const engine::GameObject* o = r.get())
                netservice::NetworkTemplates::Register(InventoryObject::InstantiateName(o->name),
                                                       {netservice::NetworkCreator::Master, 400, "sandbox"});
}

}  // namespace game
