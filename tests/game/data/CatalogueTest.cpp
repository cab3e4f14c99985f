/*
 * Checks how the catalogue numbers its items, sorts its maps and answers lookups. Each test fills
 * a DataModel by hand through the small builders and the fixture. Tests about numbering and
 * readiness then step one frame, because that work happens when the model starts; the lookup tests
 * query the model without stepping, so they see the lists in the order they were configured.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/DataModel.h"
#include "game/data/ShopItem.h"
#include "game/data/StorageController.h"

using namespace game;
using datatest::NumberedItem;
using engine::GameObject;

namespace {

// An empty shop id adds no ShopItem at all, which is how tests get an entry that searches by shop
// id have to pass over.
GameObject* Entry(GameObject* parent, const std::string& name, const std::string& shopId) {
    GameObject* o = GameObject::Create(name, parent->transform());
    if (!shopId.empty()) o->AddComponent<ShopItem>()->id = shopId;
    return o;
}

NumberedItem* Item(GameObject* parent, const std::string& name, int order, const std::string& shopId = "") {
    GameObject* o = Entry(parent, name, shopId);
    auto* item = o->AddComponent<NumberedItem>();
    item->order = order;
    return item;
}

Map MapOf(MapID id, int order, std::vector<GameMode> modes) {
    Map m;
    m.mapID = id;
    m.order = order;
    m.compModes = std::move(modes);
    return m;
}

// A catalogue built in code; its entries sit under an inactive holder, as in the start-up scene.
class Catalogue : public ::testing::Test {
protected:
    // The scope is opened on device_'s world, so device_ must stay declared before scope_; the
    // objects below are then created in that world.
    Catalogue() : scope_(device_.world()) {
        root_ = GameObject::Create("DataModel");
        entries_ = GameObject::Create("Entries", root_->transform());
        entries_->SetActive(false);
        model_ = root_->AddComponent<DataModel>();
        // The order matters: the first character is the one chosen by default and the one returned
        // for an empty id.
        for (const char* id : {"Ranger", "Scout", "Heavy"}) model_->Players.emplace_back(Entry(entries_, id, id));
        model_->Bodyguards.emplace_back(Entry(entries_, "GuardTemplate", "guard1"));
    }
    // The reference points into a vector, so the next AddCategory may leave it dangling. Fill one
    // category before adding another, as the tests below do.
    InventoryCategory& AddCategory(int id, InventoryCategoryType type, const std::string& name) {
        InventoryCategory c;
        c.id = id;
        c.categoryType = type;
        c.name = name;
        model_->InventoryCategories.push_back(c);
        return model_->InventoryCategories.back();
    }
    void Frame() { device_.world().Step(0.02f); }

    datatest::DeviceWorld device_;
    engine::WorldScope scope_;
    GameObject* root_ = nullptr;
    GameObject* entries_ = nullptr;
    DataModel* model_ = nullptr;
};

// The two lists run in parallel: expectedIds[i] is the number for the item configured at position
// i, not the item that ends up at place i.
struct NumberingCase {
    const char* name;
    std::vector<int> orders;       // in configured sequence
    std::vector<int> expectedIds;  // the number each of them gets
};

// GoogleTest finds this by its name and prints the case with it when a test fails, instead of
// dumping the struct's bytes.
void PrintTo(const NumberingCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one Catalogue already has.
class ItemNumbering : public Catalogue, public ::testing::WithParamInterface<NumberingCase> {};

// Items are numbered from 0 by descending order, and equal orders keep their configured sequence.
// With {3, 8, 3} the 8 gets 0, the first 3 gets 1 and the last 3 gets 2.
TEST_P(ItemNumbering, FollowsOrderHighestFirst) {
    InventoryCategory& props = AddCategory(4, InventoryCategoryType::Memes, "Memes");
    std::vector<NumberedItem*> items;
    for (std::size_t i = 0; i < GetParam().orders.size(); ++i) {
        items.push_back(Item(entries_, "Item" + std::to_string(i), GetParam().orders[i]));
        props.items.emplace_back(items.back()->gameObject());
    }
    EXPECT_EQ(items.front()->id, -1);  // unset until the catalogue starts
    Frame();
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->id, GetParam().expectedIds[i]) << "item " << i;
        EXPECT_EQ(items[i]->categoryId, 4);
        EXPECT_EQ(items[i]->category, InventoryCategoryType::Memes);
        EXPECT_EQ(items[i]->templateName, "Item" + std::to_string(i));
        // The category's list is itself rearranged, so an item's number is also its index. With
        // {5, 9}, items[0] becomes Item1 and items[1] becomes Item0.
        EXPECT_EQ(model_->InventoryCategories[0].items[GetParam().expectedIds[i]].get(), items[i]->gameObject());
    }
}

// The lambda supplies the test name suffix, which GoogleTest requires to be unique and free of
// spaces, hence the run-together names.
INSTANTIATE_TEST_SUITE_P(
    Table, ItemNumbering,
    ::testing::Values(NumberingCase{"FiveAndNine", {5, 9}, {1, 0}}, NumberingCase{"Rising", {1, 2, 3}, {2, 1, 0}},
                      NumberingCase{"Single", {7}, {0}}, NumberingCase{"TiesKeepTheirPlace", {3, 8, 3}, {1, 0, 2}},
                      NumberingCase{"NegativeLast", {-2, 0}, {1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Barrel and Car both end up with number 0, so an item is identified only by its category and
// number together.
TEST_F(Catalogue, EachCategoryCountsFromZero) {
    InventoryCategory& a = AddCategory(0, InventoryCategoryType::Props, "Props");
    a.items.emplace_back(Item(entries_, "Barrel", 1)->gameObject());
    InventoryCategory& b = AddCategory(1, InventoryCategoryType::Vehicles, "Vehicles");
    NumberedItem* car = Item(entries_, "Car", 1);
    b.items.emplace_back(car->gameObject());
    Frame();
    EXPECT_EQ(car->id, 0);
    EXPECT_EQ(car->categoryId, 1);
    EXPECT_EQ(car->category, InventoryCategoryType::Vehicles);
}

// Orders 10, 40 and 30 come out as 40, 30, 10: Farm, Dust2, House. The same first frame stores the
// first character as selected and ends the first-launch state.
TEST_F(Catalogue, ReadyOnceWithMapsSortedAndTheFirstCharacterChosen) {
    model_->Maps = {MapOf(MapID::House, 10, {GameMode::PvP}), MapOf(MapID::Farm, 40, {GameMode::PvP}),
                    MapOf(MapID::Dust2, 30, {GameMode::CaptureFlag})};
    int raised = 0;
    // Subscribed before the first frame, since the event is raised during it and a later
    // subscriber would miss it.
    DataModel::TemplatesLoaded->Subscribe([&] { ++raised; });
    EXPECT_EQ(model_->Maps[0].mapID, MapID::House);  // configured order until ready
    EXPECT_TRUE(StorageController::IsFirstLaunch());
    Frame();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(DataModel::isTemplatesLoaded);
    EXPECT_EQ(DataModel::instance.get(), model_);
    EXPECT_EQ(model_->Maps[0].mapID, MapID::Farm);
    EXPECT_EQ(model_->Maps[1].mapID, MapID::Dust2);
    EXPECT_EQ(model_->Maps[2].mapID, MapID::House);
    EXPECT_EQ(engine::PlayerPrefs::GetString("SelectedPlayer"), "Ranger");
    EXPECT_FALSE(StorageController::IsFirstLaunch());
    // Rebuilding the item list by hand must not announce readiness again, so the count stays at 1
    // after another frame.
    model_->UpdateInventoryItemsList();
    Frame();
    EXPECT_EQ(raised, 1);
}

// An empty id gives the first character but does not count as a valid id, while an unknown id
// gives null. The bodyguard lookup goes from shop id to object name, and gives an empty string
// when nothing matches.
TEST_F(Catalogue, CharacterLookups) {
    EXPECT_EQ(model_->GetPlayerId(""), model_->Players[0].get());
    EXPECT_EQ(model_->GetPlayerId("Heavy"), model_->Players[2].get());
    EXPECT_EQ(model_->GetPlayerId("Ghost"), nullptr);
    EXPECT_TRUE(model_->IsPlayerId("Scout"));
    EXPECT_FALSE(model_->IsPlayerId(""));
    EXPECT_EQ(model_->FirstPlayerId(), "Ranger");
    EXPECT_EQ(model_->BodyguardTemplateName("guard1"), "GuardTemplate");
    EXPECT_EQ(model_->BodyguardTemplateName("guard2"), "");
}

TEST_F(Catalogue, MapLookupsFallBackToZombieMaps) {
    model_->Maps = {MapOf(MapID::Farm, 1, {GameMode::PvP, GameMode::Sandbox}),
                    MapOf(MapID::Dust2, 2, {GameMode::CaptureFlag, GameMode::Sandbox})};
    model_->ZombieMaps = {MapOf(MapID::RuinedCity, 0, {GameMode::ZombieSurvival})};
    ASSERT_NE(model_->GetMap(MapID::RuinedCity), nullptr);
    EXPECT_EQ(model_->GetMap(MapID::RuinedCity), &model_->ZombieMaps[0]);
    EXPECT_EQ(model_->GetMap(MapID::Lava), nullptr);
    // Both maps allow Sandbox, so the first one in the list wins.
    EXPECT_EQ(model_->GetMapForMode(GameMode::Sandbox), MapID::Farm);
    EXPECT_EQ(model_->GetMapForMode(GameMode::CaptureFlag), MapID::Dust2);
    EXPECT_EQ(model_->GetMapForMode(GameMode::ZombieSurvival), std::nullopt);  // only Maps count
    EXPECT_EQ(model_->Maps[0].SceneName(), "Farm");
}

TEST_F(Catalogue, TeamColours) {
    model_->teamA_Color = engine::Color(0, 0, 1);
    model_->teamB_Color = engine::Color(1, 0, 0);
    EXPECT_EQ(model_->TeamColor(TeamID::TeamA), engine::Color(0, 0, 1));
    EXPECT_EQ(model_->TeamColor(TeamID::TeamB), engine::Color(1, 0, 0));
    EXPECT_EQ(model_->TeamColor(TeamID::None), engine::Color::white());
    EXPECT_EQ(model_->TeamColor(static_cast<TeamID>(7)), engine::Color::white());  // a bad byte from a peer
}

// A pet lookup stays within the category type it is given, so "apple" is not found among the pets
// although the search over all categories finds it. Crate comes first and has no ShopItem, so the
// searches must step past it.
TEST_F(Catalogue, ItemLookupsByShopId) {
    InventoryCategory& props = AddCategory(0, InventoryCategoryType::Props, "Props");
    props.items.emplace_back(Item(entries_, "Crate", 1)->gameObject());  // no shop entry
    InventoryCategory& other = AddCategory(1, InventoryCategoryType::Food, "Food");
    NumberedItem* apple = Item(entries_, "Apple", 1, "apple");
    other.items.emplace_back(apple->gameObject());
    InventoryCategory& pets = AddCategory(2, InventoryCategoryType::Pets, "Pets");
    NumberedItem* dog = Item(entries_, "Dog", 1, "dog");
    pets.items.emplace_back(dog->gameObject());

    EXPECT_EQ(model_->GetPetByShopId("dog", InventoryCategoryType::Pets), dog->gameObject());
    EXPECT_EQ(model_->GetPetByShopId("apple", InventoryCategoryType::Pets), nullptr);
    EXPECT_EQ(model_->GetInvObjectByShopId("apple"), apple->gameObject());
    EXPECT_EQ(model_->GetInvObjectByShopId("none"), nullptr);
    EXPECT_EQ(model_->GetInvCategory(InventoryCategoryType::Pets), &model_->InventoryCategories[2]);
    EXPECT_EQ(model_->GetInvCategory(InventoryCategoryType::Horses), nullptr);
    // The second category by position, whatever its type.
    EXPECT_EQ(model_->Vehicles(), std::vector<GameObject*>{apple->gameObject()});
}

TEST_F(Catalogue, GunRecordsById) {
    GameObject* guns = GameObject::Create("Guns", root_->transform());
    for (const char* id : {"Pistol", "Rifle"}) {
        auto* g = GameObject::Create(id, guns->transform())->AddComponent<GunInfoMB>();
        g->gunInfo.gunId = id;
        // Two levels with damage 12 and 20: damage() reads the first, and the highest upgrade
        // level equals the number of entries, 2.
        g->gunInfo.gunParams = {GunParams{12, 0, 0, 0, 0}, GunParams{20, 0, 0, 0, 0}};
        model_->gunInfos.emplace_back(g);
    }
    GunInfo* rifle = model_->GetGunConfig("Rifle");
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->gunId, "Rifle");
    EXPECT_FLOAT_EQ(rifle->damage(), 12);  // always the first level
    EXPECT_EQ(rifle->maxUpgradeLevel(), 2);
    EXPECT_EQ(model_->GetGunConfig("Laser"), nullptr);
}

}  // namespace
