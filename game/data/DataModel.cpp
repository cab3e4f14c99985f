/*
 * Holds the configured catalogue lists and answers lookups over them, mostly by walking a list to
 * its first match. Start claims the single instance, checks the entries and starts
 * OrderingRoutine, which sorts the category items and the maps, numbers the items and raises
 * TemplatesLoaded last. An item's number is its position in its category, so sorting must come
 * before numbering. Experience lives in the profile, not in this object; levels are worked out
 * from the stored total whenever they are asked for.
 */
#include "game/data/DataModel.h"

#include <algorithm>
#include <climits>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/platform/device/Screen.h"
#include "game/data/ICatalogueItem.h"
#include "game/data/ShopItem.h"
#include "game/data/StorageController.h"
#include "game/data/StorageKeys.h"

namespace game {

using engine::GameObject;

ENGINE_REGISTER(DataModel) {
    t.Field("InventoryCategories", &DataModel::InventoryCategories);
    t.Field("gameUrlAndroid", &DataModel::gameUrlAndroid);
    t.Field("gameUrlIOS", &DataModel::gameUrlIOS);
    t.Field("privacyPolicyUrl", &DataModel::privacyPolicyUrl);
    t.Field("Players", &DataModel::Players);
    t.Field("Wheels", &DataModel::Wheels);
    t.Field("Maps", &DataModel::Maps);
    t.Field("ZombieMaps", &DataModel::ZombieMaps);
    t.Field("Bodyguards", &DataModel::Bodyguards);
    t.Field("gunInfos", &DataModel::gunInfos);
    t.Field("teamA_Color", &DataModel::teamA_Color);
    t.Field("teamB_Color", &DataModel::teamB_Color);
    t.Field("playerExpLevels", &DataModel::playerExpLevels).Range(0, INT_MAX);
    t.Method("UpdateInventoryItemsList", &DataModel::UpdateInventoryItemsList);
}

namespace {
// Null both for an empty reference and for an object without a ShopItem, so callers need a single
// check.
const ShopItem* ShopItemOf(const GameObject* o) { return o ? o->GetComponent<ShopItem>() : nullptr; }

bool HasShopId(const GameObject* o, std::string_view id) {
    const ShopItem* s = ShopItemOf(o);
    return s && s->id == id;
}

// With duplicate ids the earliest entry wins, so the result can depend on the order of the list.
// Empty references are skipped.
GameObject* FirstWithShopId(const std::vector<engine::Ref<GameObject>>& list, std::string_view id) {
    for (const auto& r : list)
        if (HasShopId(r.get(), id)) return r.get();
    return nullptr;
}

// An empty reference or an object without a catalogue component counts as 0, so it lands among the
// items of order 0 and ahead of negative ones.
int OrderOf(const engine::Ref<GameObject>& r) {
    const ICatalogueItem* item = r ? r->GetComponent<ICatalogueItem>() : nullptr;
    return item ? item->CatalogueOrder() : 0;
}

// Highest order first; equal orders keep their configured sequence.
void SortByOrder(std::vector<engine::Ref<GameObject>>& items) {
    // The sort has to be stable because the resulting positions become item numbers: orders 5, 0,
    // 5 keep the two fives in their configured sequence, giving them numbers 0 and 1.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return OrderOf(a) > OrderOf(b); });
}
}  // namespace

void DataModel::Awake() {
    isAndroid = true;
    isIOS = false;
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
}

void DataModel::Start() {
    if (DataModel* current = instance; current && current != this) {
        // A duplicate leaves before it touches the shared state or starts a second ordering.
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    CheckEntries();
    UpdateInventoryItemsList();
}

void DataModel::OnDestroy() {
    // A destroyed duplicate must not clear the state of the catalogue in use. When the real
    // instance goes, the loaded flag is reset too, so the next catalogue orders its own lists.
    if (instance.get() != this) return;
    instance = nullptr;
    isTemplatesLoaded = false;
}

void DataModel::UpdateInventoryItemsList() {
    if (!isTemplatesLoaded) StartRoutine(OrderingRoutine());
}

engine::Routine DataModel::OrderingRoutine() {
    for (InventoryCategory& category : InventoryCategories) SortByOrder(category.items);
    // Set before the event, so a handler that calls UpdateInventoryItemsList does not start
    // another ordering.
    isTemplatesLoaded = true;
    AfterLoadingTasks();
    TemplatesLoaded->Raise();
    co_await engine::NextFrame();
}

void DataModel::AfterLoadingTasks() {
    // Without a character the first-launch flag stays set, so the selection is tried again next
    // time. The flag is cleared only after the player has been stored.
    if (StorageController::IsFirstLaunch()) {
        const std::string first = FirstPlayerId();
        if (first.empty()) {
            engine::Log::Error("catalogue: no character to select on the first launch");
        } else {
            StorageController::SetSelectedPlayer(first);
            StorageController::SetIsFirstLaunch(false);
        }
    }
    // Moves the Map values themselves, so a pointer obtained from GetMap before this point may
    // refer to a different map afterwards. ZombieMaps keep their configured order.
    std::stable_sort(Maps.begin(), Maps.end(), [](const Map& a, const Map& b) { return a.order > b.order; });
    NumberInventoryItems();
}

void DataModel::NumberInventoryItems() {
    for (const InventoryCategory& category : InventoryCategories) {
        if (category.items.size() > 256)
            engine::Log::Error("catalogue: category \"", category.name, "\" has more than 256 items; numbers repeat");
        // The counter runs over every slot, so an empty or unsuited entry still uses up its number
        // and leaves a gap. The number is one byte: position 256 becomes 0 again, which is why
        // larger categories are reported above.
        for (std::size_t i = 0; i < category.items.size(); ++i) {
            GameObject* o = category.items[i].get();
            ICatalogueItem* item = o ? o->GetComponent<ICatalogueItem>() : nullptr;
            if (!item) continue;
            item->SetCatalogueNumbers(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(category.id),
                                      category.categoryType, o->name);
        }
    }
}

// Data mistakes show up in the log at start rather than as a wrong character in a match.
void DataModel::CheckEntries() const {
    // Ids met so far. A repeated id is worth an error because lookups stop at the first match and
    // would not reach the second entry.
    std::set<std::string> ids;
    for (std::size_t i = 0; i < Players.size(); ++i) {
        const ShopItem* s = ShopItemOf(Players[i].get());
        if (!s || s->id.empty()) {
            engine::Log::Error("catalogue: character entry ", i, " has no ShopItem id");
            continue;
        }
        if (!ids.insert(s->id).second) engine::Log::Error("catalogue: character id \"", s->id, "\" appears twice");
        if (!engine::Templates::Exists(s->id))
            engine::Log::Warning("catalogue: no template \"", s->id, "\" for character \"", s->id, "\" yet");
    }
    for (const InventoryCategory& category : InventoryCategories)
        for (const auto& r : category.items)
            if (r && !r->GetComponent<ICatalogueItem>() && !r->GetComponent<ShopItem>())
                engine::Log::Warning("catalogue: sandbox item \"", r->name, "\" carries no catalogue item component");
}

// Returns the live record inside the catalogue, so a change made through the pointer is seen by
// later lookups. It stays valid only as long as its GunInfoMB.
GunInfo* DataModel::GetGunConfig(std::string_view id) const {
    for (const auto& r : gunInfos)
        if (GunInfoMB* g = r.get(); g && g->gunInfo.gunId == id) return &g->gunInfo;
    return nullptr;
}

GameObject* DataModel::GetPlayerId(std::string_view id) const {
    // An empty id means the default character, while an unknown id gives null; callers have to
    // handle both.
    if (id.empty()) return Players.empty() ? nullptr : Players.front().get();
    return FirstWithShopId(Players, id);
}

engine::TemplateRef DataModel::GetWheelByType(WheelType type) const {
    for (const WheelItem& w : Wheels)
        if (w.type == type) return w.templateRef;
    return {};
}

const Map* DataModel::GetMap(MapID id) const {
    for (const Map& m : Maps)
        if (m.mapID == id) return &m;
    for (const Map& m : ZombieMaps)
        if (m.mapID == id) return &m;
    return nullptr;
}

// Maps is sorted highest order first, so this picks the supporting map with the highest order.
// ZombieMaps are not searched.
std::optional<MapID> DataModel::GetMapForMode(GameMode mode) const {
    for (const Map& m : Maps)
        if (m.SupportsMode(mode)) return m.mapID;
    return std::nullopt;
}

// Any value other than the two teams gets white.
engine::Color DataModel::TeamColor(TeamID team) const {
    if (team == TeamID::TeamB) return teamB_Color;
    if (team == TeamID::TeamA) return teamA_Color;
    return engine::Color::white();
}

InventoryCategory* DataModel::GetInvCategory(InventoryCategoryType type) {
    for (InventoryCategory& c : InventoryCategories)
        if (c.categoryType == type) return &c;
    return nullptr;
}

GameObject* DataModel::GetPetByShopId(std::string_view shopID, InventoryCategoryType category) const {
    // Only the first category of this type is searched, even if another one shares the type.
    for (const InventoryCategory& c : InventoryCategories)
        if (c.categoryType == category) return FirstWithShopId(c.items, shopID);
    return nullptr;
}

GameObject* DataModel::GetGuardByShopId(std::string_view shopID) const { return FirstWithShopId(Bodyguards, shopID); }

GameObject* DataModel::GetInvObjectByShopId(std::string_view shopID) const {
    for (const InventoryCategory& c : InventoryCategories)
        if (GameObject* o = FirstWithShopId(c.items, shopID)) return o;
    return nullptr;
}

// Turns the shop id into the object's name, which may differ from the id.
std::string DataModel::BodyguardTemplateName(std::string_view guardId) const {
    const GameObject* o = GetGuardByShopId(guardId);
    return o ? o->name : std::string();
}

std::vector<GameObject*> DataModel::Vehicles() const {
    std::vector<GameObject*> out;
    // Vehicles are found by position, so moving the second category in the data changes what this
    // returns.
    if (InventoryCategories.size() < 2) return out;
    for (const auto& r : InventoryCategories[1].items)
        if (r) out.push_back(r.get());
    return out;
}

std::string DataModel::FirstPlayerId() const {
    const ShopItem* s = Players.empty() ? nullptr : ShopItemOf(Players.front().get());
    return s ? s->id : std::string();
}

bool DataModel::IsPlayerId(std::string_view id) const { return !id.empty() && FirstWithShopId(Players, id); }

int DataModel::PlayerExp() { return StorageKeys::PlayerExp.Get(); }

void DataModel::AddExp(int val) {
    // Added in 64 bits so a large gain cannot overflow. The total is held between 0 and INT_MAX:
    // 20 with a change of -50 is stored as 0.
    const long long total = static_cast<long long>(PlayerExp()) + val;
    StorageKeys::PlayerExp.Set(static_cast<int>(std::clamp<long long>(total, 0, INT_MAX)));
}

// Counts from 1 to the first threshold above exp; the thresholds must ascend. With 30, 60, 100, an
// exp of 29 is level 1, 30 is already level 2, and 100 or more stays at level 3. An empty list
// gives 0.
int DataModel::LevelIndexFor(int exp, const std::vector<int>& levels) {
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i] > exp) return static_cast<int>(i) + 1;
    return static_cast<int>(levels.size());
}

int DataModel::PlayerLevelIndex() const { return LevelIndexFor(PlayerExp(), playerExpLevels); }

int DataModel::CurrentLevelMaxExp() const {
    const int level = PlayerLevelIndex();
    // Level 0 occurs only with an empty list, where there is no threshold to read. With the
    // default levels, 75 experience is level 3 and gives 100.
    return level > 0 ? playerExpLevels[level - 1] : 0;
}

const std::vector<int>& DataModel::DefaultExpLevels() {
    static const std::vector<int> levels{30, 60, 100, 150, 210, 240, 310, 400};
    return levels;
}

}  // namespace game
