/*
 * Pins the rules of the stored player profile: coins, purchases, item locks, name, scores, chosen
 * character and the keys behind them. The tests act through LocalStore, StorageController and
 * ShopItem, then often read the raw value through PlayerPrefs, so a changed key name fails as
 * surely as a changed rule. The Profile fixture gives a test its own device world and makes it
 * current before the body runs. The coin, purchase and selection suites build on that fixture and
 * run one body over a table of named cases.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DataTestSupport.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/DataModel.h"
#include "game/data/LocalStore.h"
#include "game/data/ShopItem.h"
#include "game/data/StorageController.h"
#include "game/data/StorageKeys.h"

using namespace game;
using engine::GameObject;
using engine::PlayerPrefs;

namespace {

class Profile : public ::testing::Test {
protected:
    Profile() : scope_(device_.world()) {}
    // Needs the fixture's world to be current, since the item sits on a new object there. The id
    // also becomes the stem of the stored bought flag: "Rifle" is kept under "Rifle_".
    ShopItem* NewItem(const std::string& id, int price) {
        auto* item = GameObject::Create(id)->AddComponent<ShopItem>();
        item->id = id;
        item->price = price;
        return item;
    }
    // Must stay declared before scope_: members are built in this order and destroyed in reverse,
    // so the world exists when the scope takes it and outlives the scope.
    datatest::DeviceWorld device_;
    engine::WorldScope scope_;
};

struct CoinCase {
    const char* name;
    int balance;
    // Held as a function because the table is built when the tests are registered, before a
    // fixture has made a world; the call runs inside the test body.
    std::function<bool()> act;
    bool result;
    int balanceAfter;
};

// GoogleTest finds this overload through the argument's namespace, so a failing case prints its
// name instead of the bytes of the struct.
void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface rather than TestWithParam: Profile is already a Test, and a second Test base
// would make the class ambiguous.
class Coins : public Profile, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(Coins, ChangeOnlyWhenTheBalanceAllows) {
    LocalStore::SetCurrencyBalance(GetParam().balance);
    std::vector<int> announced;
    // Subscribed after the starting balance is set, so the list holds only what the tested call
    // announces.
    LocalStore::CurrencyBalanceChanged->Subscribe([&](int v) { announced.push_back(v); });
    EXPECT_EQ(GetParam().act(), GetParam().result);
    EXPECT_EQ(LocalStore::currencyBalance(), GetParam().balanceAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), GetParam().balanceAfter);
    // An unchanged balance must stay silent, and a change is announced once with the new total,
    // not the difference: giving 6 to 4 announces 10.
    if (GetParam().balanceAfter == GetParam().balance) EXPECT_TRUE(announced.empty());
    else EXPECT_EQ(announced, std::vector<int>{GetParam().balanceAfter});
}

// GiveMoney's cases return true themselves, so there only the balance decides. Taking 5 from 5 is
// allowed and leaves 0; negative amounts change nothing in either direction. 2147483600 + 1000
// would pass the largest int, so the balance stops at 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Table, Coins,
    ::testing::Values(CoinCase{"TakeShort", 4, [] { return LocalStore::TakeMoney(5); }, false, 4},
                      CoinCase{"TakeEqual", 5, [] { return LocalStore::TakeMoney(5); }, true, 0},
                      CoinCase{"TakeNegative", 4, [] { return LocalStore::TakeMoney(-3); }, false, 4},
                      CoinCase{"Give", 4, [] { LocalStore::GiveMoney(6); return true; }, true, 10},
                      CoinCase{"GiveNegative", 4, [] { LocalStore::GiveMoney(-6); return true; }, true, 4},
                      CoinCase{"GiveSaturates", 2147483600, [] { LocalStore::GiveMoney(1000); return true; }, true,
                               2147483647}),
    [](const auto& info) { return std::string(info.param.name); });

struct PurchaseCase {
    const char* name;
    int balance;
    int price;
    bool bought;
    int balanceAfter;
};

void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }

class Purchase : public Profile, public ::testing::WithParamInterface<PurchaseCase> {};

// The return value, the item's own answer and the stored flag must agree, and a refused purchase
// leaves both flag and balance as they were.
TEST_P(Purchase, MarksBoughtAndTakesThePriceOnlyWhenAffordable) {
    LocalStore::SetCurrencyBalance(GetParam().balance);
    ShopItem* item = NewItem("Rifle", GetParam().price);
    EXPECT_EQ(LocalStore::BuyItem(item), GetParam().bought);
    EXPECT_EQ(item->IsBought(), GetParam().bought);
    EXPECT_EQ(PlayerPrefs::GetInt("Rifle_"), GetParam().bought ? 1 : 0);
    EXPECT_EQ(LocalStore::currencyBalance(), GetParam().balanceAfter);
}

// 200 buys at 200 but 199 does not, so the comparison includes equality. A price of -5 is refused,
// as subtracting it would turn 10 coins into 15.
INSTANTIATE_TEST_SUITE_P(Table, Purchase,
                         ::testing::Values(PurchaseCase{"EqualBalance", 200, 200, true, 0},
                                           PurchaseCase{"Richer", 250, 200, true, 50},
                                           PurchaseCase{"OneShort", 199, 200, false, 199},
                                           PurchaseCase{"Free", 0, 0, true, 0},
                                           PurchaseCase{"NegativePrice", 10, -5, false, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Profile, NoItemNoPurchase) {
    LocalStore::SetCurrencyBalance(50);
    EXPECT_FALSE(LocalStore::BuyItem(nullptr));
    EXPECT_EQ(LocalStore::currencyBalance(), 50);
}

TEST_F(Profile, BoughtFlagReachesTheDiskAtOnce) {
    NewItem("Scout", 10)->SetIsBought(true);
    // A second store opened on the same directory reads what is on disk, not what the running game
    // holds in memory, and no save is called in between.
    auto reopened = engine::PreferencesStore::Open(device_.profileDir().string());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("Scout_"), 1);
}

// The level comes from experience, and reaching the opening level is enough: 59 is level 2 and
// locked, 60 is level 3 and open. Experience then drops to 0 so that only the free flag can be
// what opens the item.
TEST_F(Profile, LockedBelowItsOpeningLevelUnlessOwned) {
    ShopItem* item = NewItem("Heavy", 400);
    item->openingLevel = 3;
    StorageKeys::PlayerExp.Set(59);  // level 2
    EXPECT_TRUE(item->IsLocked());
    StorageKeys::PlayerExp.Set(60);  // level 3
    EXPECT_FALSE(item->IsLocked());
    StorageKeys::PlayerExp.Set(0);
    item->isFreeGood = true;
    EXPECT_FALSE(item->IsLocked());
}

// A lower score is ignored rather than stored: 30 leaves 50 in place, and 51 replaces it.
TEST_F(Profile, SurvivalScoreKeepsTheBest) {
    StorageController::SetSurvivalScore(50);
    StorageController::SetSurvivalScore(30);
    EXPECT_EQ(StorageController::survivalScore(), 50);
    StorageController::SetSurvivalScore(51);
    EXPECT_EQ(PlayerPrefs::GetInt("survival_score"), 51);
}

TEST_F(Profile, PlayerNameDefaultsAndIsCut) {
    EXPECT_EQ(StorageController::PlayerName(), "Player");  // missing
    PlayerPrefs::SetString("PlayerName", "");
    EXPECT_EQ(StorageController::PlayerName(), "Player");  // stored empty
    StorageController::SetPlayerName("Abcdefghijklmnop");
    EXPECT_EQ(StorageController::PlayerName(), "Abcdefghijklm");
    // Cyrillic letters take two bytes each in UTF-8, so a cut at 13 bytes would already end after
    // "Игрок-н".
    StorageController::SetPlayerName("Игрок-номер-один");  // 13 characters, not 13 bytes
    EXPECT_EQ(StorageController::PlayerName(), "Игрок-номер-о");
}

// The stored number means "has been launched": 1 reads as false, and a fresh profile without the
// key reads as a first launch.
TEST_F(Profile, FirstLaunchFlagIsStoredInverted) {
    EXPECT_TRUE(StorageController::IsFirstLaunch());
    StorageController::SetIsFirstLaunch(false);
    EXPECT_FALSE(StorageController::IsFirstLaunch());
    EXPECT_EQ(PlayerPrefs::GetInt("IsFirstLaunch"), 1);
    StorageController::SetIsFirstLaunch(true);
    EXPECT_EQ(PlayerPrefs::GetInt("IsFirstLaunch"), 0);
}

// Pins how keys are put together: the character's gun under id plus "_gun", the upgrade under id
// plus "_level", but the ammunition under the bare weapon id. Changing a form would orphan values
// in existing profiles.
TEST_F(Profile, KeysFormedFromIds) {
    StorageController::SetPlayerSelectedGun("Scout", "Rifle");
    StorageController::SetTempWeaponAmmo("Rifle", 17);
    StorageController::SetGunUpgradeLevel("Rifle", 2);
    StorageController::IncreaseWinsCount();
    StorageController::IncreaseWinsCount();
    StorageController::SetAutoshootEnabled(true);
    EXPECT_EQ(PlayerPrefs::GetString("Scout_gun"), "Rifle");
    EXPECT_EQ(StorageController::GetPlayerSelectedGun("Ranger"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("Rifle"), 17);
    EXPECT_EQ(PlayerPrefs::GetInt("Rifle_level"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("mult_score"), 2);
    EXPECT_TRUE(StorageController::AutoshootEnabled());
    PlayerPrefs::SetInt("Autoshoot", 2);
    EXPECT_FALSE(StorageController::AutoshootEnabled());  // on exactly at 1

    GameObject* heavy = GameObject::Create("Heavy");
    heavy->AddComponent<ShopItem>()->id = "Heavy";
    StorageController::SetPlayerTextureIndex(heavy, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("HeavyTextureIndex"), 3);
    StorageController::SetPlayerTextureIndex(GameObject::Create("NoShopItem"), 5);  // nothing to key it by
    EXPECT_FALSE(PlayerPrefs::HasKey("NoShopItemTextureIndex"));
}

TEST(StorageKeys, PlayerTextThatLooksLikeAKeyIsReserved) {
    for (const char* key : {"Currency", "PlayerExp", "all_game_titles", "Rifle_", "Scout_gun", "Rifle_level",
                            "HeavyTextureIndex", "HasTriedX", "IsFirstLaunch"})
        EXPECT_TRUE(StorageKeys::IsReserved(key)) << key;
    // "currency_x" is free although it resembles "Currency" and holds an underscore: neither a
    // different case nor an underscore in the middle makes a key reserved.
    for (const char* key : {"My base", "Castle 2", "currency_x"}) EXPECT_FALSE(StorageKeys::IsReserved(key)) << key;
}

struct SelectedCase {
    const char* name;
    const char* stored;  // null: never stored
    const char* reads;
};

void PrintTo(const SelectedCase& c, std::ostream* os) { *os << c.name; }

class SelectedPlayer : public Profile, public ::testing::WithParamInterface<SelectedCase> {};

// Ranger is added first and is therefore the fallback: an unknown, empty or missing selection
// reads as Ranger, while Scout is kept because the catalogue has it.
TEST_P(SelectedPlayer, NamesACharacterOfTheCatalogue) {
    auto* catalogue = GameObject::Create("DataModel")->AddComponent<DataModel>();
    for (const char* id : {"Ranger", "Scout"}) {
        GameObject* e = GameObject::Create(id, catalogue->transform());
        e->AddComponent<ShopItem>()->id = id;
        catalogue->Players.emplace_back(e);
    }
    if (GetParam().stored) PlayerPrefs::SetString("SelectedPlayer", GetParam().stored);
    DataModel::instance = catalogue;
    EXPECT_EQ(StorageController::SelectedPlayer(), GetParam().reads);
    // Depends on the read just above, which is what replaces a stored "Ghost" with "Ranger".
    EXPECT_EQ(PlayerPrefs::GetString("SelectedPlayer"), GetParam().reads);  // stored back
}

INSTANTIATE_TEST_SUITE_P(Table, SelectedPlayer,
                         ::testing::Values(SelectedCase{"Known", "Scout", "Scout"},
                                           SelectedCase{"Unknown", "Ghost", "Ranger"},
                                           SelectedCase{"Empty", "", "Ranger"},
                                           SelectedCase{"Missing", nullptr, "Ranger"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no catalogue to check against, the stored name is returned untouched; the same "Ghost"
// becomes "Ranger" in the table above once a catalogue is set.
TEST_F(Profile, SelectedPlayerBeforeTheCatalogueIsWhatIsStored) {
    PlayerPrefs::SetString("SelectedPlayer", "Ghost");
    EXPECT_EQ(StorageController::SelectedPlayer(), "Ghost");
}

}  // namespace
