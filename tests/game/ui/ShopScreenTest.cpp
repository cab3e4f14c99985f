// The shop in the game's own "MainMenu" scene, pressed through the pointer door a player uses:
// buying and applying, the balance, the lock by level, free goods, empty rows, each character's
// own gun, the guard's preview on the stage, gone with the screen, and the vehicles' row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheeledVehicle.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/data/ShopItem.h"
#include "game/data/StorageController.h"
#include "game/net/SessionWorlds.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopItemButton.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/vehicles/CarController.h"
#include "game/weapons/PlayerWeaponManager.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::GameObject;
using sessiontest::SessionPeer;
using sessiontest::SessionWorlds;

namespace {

const std::string kMenu = "MenuCanvas/MainMenuScreen";
const std::string kShop = "MenuCanvas/ShopScreen";
// Completed with a catalogue id: kItems + "Guard" is the row Item_Guard.
const std::string kItems = kShop + "/Items/Content/Item_";

// Without GAME_ASSETS the path is relative to the folder the test is run from.
std::string GameAssets() {
    const char* dir = std::getenv("GAME_ASSETS");
    return dir ? dir : "assets";
}

// The constructor gives each test its first set of worlds; tests that loop over a table call Fresh
// again for each case.
class ShopScreenTest : public ::testing::Test {
protected:
    ShopScreenTest() { Fresh(); }
    // A new set of worlds with a fresh profile, for the next case of a table.
    void Fresh() {
        // The old worlds are destroyed before the new ones are built; assignment alone would build
        // the new set while the old one still stood. Peers and objects obtained earlier are
        // dangling after this.
        worlds_.reset();
        worlds_ = std::make_unique<SessionWorlds>(GameAssets());
    }
    SessionWorlds& W() { return *worlds_; }

    // The menu of a player with `coins` and `exp`, in the shop.
    SessionPeer& Shop(int coins, int exp, const std::function<void()>& before = {}) {
        SessionPeer& p = W().Add("Ann", false, [&] {
            // Presses are aimed at screen positions, so the layout needs a known size.
            engine::UiEventSystem::Of(*engine::World::Current()).SetScreenSize({1280, 720});
            engine::PlayerPrefs::SetInt("Currency", coins);
            engine::PlayerPrefs::SetInt("PlayerExp", exp);
            engine::PlayerPrefs::SetInt("IsFirstLaunch", 1);
            // Runs after the common keys are set, so a case can add to them or override them.
            if (before) before();
        });
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value and this function
        // must return a reference.
        EXPECT_TRUE(W().RunUntil([&] { return Current(p) == "MainMenuScreen"; }, 2));
        Press(p, kMenu + "/ShopButton");
        EXPECT_EQ(Current(p), "ShopScreen");
        return p;
    }
    // Gives an empty name while there is no manager or current screen, so RunUntil can poll it
    // before the menu is up.
    std::string Current(SessionPeer& p) {
        return W().In(p, [] {
            ScreenManager* m = ScreenManager::instance;
            return m && m->currentScreen ? m->currentScreen->gameObject()->name : std::string();
        });
    }
    GameObject* Find(SessionPeer& p, const std::string& path) {
        return W().In(p, [&] { return GameObject::Find(path); });
    }
    // An object under a hidden parent counts as not shown, and so does a path that finds nothing.
    bool Shown(SessionPeer& p, const std::string& path) {
        GameObject* o = Find(p, path);
        return o && o->activeInHierarchy();
    }
    // A failed ASSERT here leaves only Press, not the test that called it, so later checks may
    // fail as a consequence.
    void Press(SessionPeer& p, const std::string& path) {
        GameObject* o = Find(p, path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path;
        W().In(p, [&] {
            auto& events = engine::UiEventSystem::Of(*p.world);
            // Laid out first, because the centre to click is taken from the object's current
            // rectangle.
            events.LayoutAll();
            engine::ScriptedPointer(events).Click(engine::ScriptedPointer::CenterOf(o->GetComponent<engine::RectTransform>()));
        });
        W().Step();
    }
    // The modes used here are 0 for guns, 1 for characters, 6 for vehicles and 10 for guards.
    void Category(SessionPeer& p, int mode) { Press(p, kShop + "/Categories/Cat" + std::to_string(mode) + "Button"); }
    ShopController* Controller(SessionPeer& p) { return W().In(p, [] { return ShopController::instance.get(); }); }
    // The default of -1 tells a key that was never stored from one stored as 0.
    int Int(SessionPeer& p, const std::string& key) { return W().In(p, [&] { return engine::PlayerPrefs::GetInt(key, -1); }); }
    std::string Str(SessionPeer& p, const std::string& key) { return W().In(p, [&] { return engine::PlayerPrefs::GetString(key); }); }
    // The path must lead to an object with a Text, since neither is checked.
    std::string Label(SessionPeer& p, const std::string& path) { return Find(p, path)->GetComponent<engine::Text>()->text; }
    bool LockShown(SessionPeer& p, const std::string& id) {
        GameObject* o = Find(p, kItems + id);
        return o && o->GetComponent<ShopItemButton>()->lockShown();
    }

    std::unique_ptr<SessionWorlds> worlds_;
};

TEST_F(ShopScreenTest, TheExactPriceBuysAppliesAndLeavesNothingWhileAPennyShortChangesNothing) {
    struct Case {
        int coins;
        bool bought;
    };
    // The Blaster costs 300: the first case ends at 0 coins, the second is one coin short and must
    // keep its 299.
    for (const Case c : {Case{300, true}, Case{299, false}}) {
        SCOPED_TRACE(c.coins);
        Fresh();
        SessionPeer& p = Shop(c.coins, 1);
        EXPECT_EQ(Label(p, kShop + "/Balance"), std::to_string(c.coins));
        Press(p, kItems + "Blaster");
        EXPECT_EQ(Label(p, kShop + "/Price"), "300");
        EXPECT_TRUE(Shown(p, kShop + "/BuyButton"));
        EXPECT_FALSE(Shown(p, kShop + "/ApplyButton"));
        Press(p, kShop + "/BuyButton");
        EXPECT_EQ(Int(p, "Currency"), c.bought ? 0 : c.coins);
        // Ownership is stored under the id with an underscore after it. After a refused purchase
        // the key must still be absent, which reads as -1.
        EXPECT_EQ(Int(p, "Blaster_"), c.bought ? 1 : -1);
        // Buying also applies the gun, stored under the character's name; a refusal leaves the
        // Ranger his Pistol.
        EXPECT_EQ(Str(p, "Ranger_gun"), c.bought ? "Blaster" : "Pistol");
        EXPECT_EQ(Label(p, kShop + "/Balance"), c.bought ? "0" : std::to_string(c.coins));
        EXPECT_EQ(Shown(p, kShop + "/NotEnoughMoney"), !c.bought);
        EXPECT_EQ(Shown(p, kShop + "/ApplyButton"), c.bought);
        if (c.bought) EXPECT_EQ(Label(p, kShop + "/ApplyButton/Label"), "Applied");
    }
}

TEST_F(ShopScreenTest, FreeGoodsOfferApplyOnlyAndNeedNoStoredKey) {
    SessionPeer& p = Shop(0, 1);
    Press(p, kItems + "Rifle");
    EXPECT_FALSE(Shown(p, kShop + "/BuyButton"));
    EXPECT_TRUE(Shown(p, kShop + "/ApplyButton"));
    EXPECT_EQ(Label(p, kShop + "/ApplyButton/Label"), "Apply");
    Press(p, kShop + "/ApplyButton");
    EXPECT_EQ(Str(p, "Ranger_gun"), "Rifle");
    EXPECT_EQ(Label(p, kShop + "/ApplyButton/Label"), "Applied");
    // Applying a free gun must not write an ownership key.
    EXPECT_EQ(Int(p, "Rifle_"), -1);
}

// The guard opens at level 2 (30 experience); the lock shows exactly when it is locked.
TEST_F(ShopScreenTest, TheLockShowsExactlyWhenTheItemIsLocked) {
    struct Case {
        int exp;
        bool owned;
        bool locked;
    };
    // 29 experience is one short of level 2 and 30 is exactly enough. In the third case ownership
    // lifts the lock although the level is still too low.
    for (const Case c : {Case{29, false, true}, Case{30, false, false}, Case{29, true, false}}) {
        SCOPED_TRACE(std::to_string(c.exp) + (c.owned ? " owned" : ""));
        Fresh();
        SessionPeer& p = Shop(1000, c.exp, [&] {
            if (c.owned) engine::PlayerPrefs::SetInt("Guard_", 1);
        });
        Category(p, 10);
        EXPECT_EQ(LockShown(p, "Guard"), c.locked);
        Press(p, kItems + "Guard");
        // A locked guard offers neither button, an unlocked one can be bought, and an owned one
        // can only be applied.
        EXPECT_EQ(Shown(p, kShop + "/BuyButton"), !c.locked && !c.owned);
        EXPECT_EQ(Shown(p, kShop + "/ApplyButton"), c.owned);
        if (!c.locked && !c.owned) {
            const std::string selected = Str(p, "SelectedPlayer");
            Press(p, kShop + "/BuyButton");
            EXPECT_EQ(Int(p, "Guard_"), 1);
            // The guard costs 250, so 1000 coins become 750.
            EXPECT_EQ(Int(p, "Currency"), 750);
            EXPECT_EQ(Int(p, "PlayerExp"), 30 + 20) << "the guard's experience";
            EXPECT_EQ(Str(p, "SelectedPlayer"), selected) << "a guard is no choice to store";
            EXPECT_EQ(Label(p, kShop + "/ApplyButton/Label"), "Applied");
        }
    }
}

TEST_F(ShopScreenTest, EachCharacterKeepsItsOwnGunAndEmptyRowsListNothing) {
    SessionPeer& p = Shop(1000, 1);
    Press(p, kItems + "Blaster");
    Press(p, kShop + "/BuyButton");
    EXPECT_EQ(Str(p, "Ranger_gun"), "Blaster");
    Category(p, 1);
    // Selecting the Scout is enough to preview him; he is not bought here.
    Press(p, kItems + "Scout");
    ShopController* c = Controller(p);
    ASSERT_EQ(c->PreviewedCharacterId(), "Scout");
    Category(p, 0);
    EXPECT_EQ(c->PreviewWeapons()->currentWeapon()->gunId(), "Pistol") << "the Scout's own, not the Ranger's";
    EXPECT_TRUE(Shown(p, kShop + "/GunProps"));
    // Only the Blaster is ruled out, so the check holds whether or not a gun was ever stored for
    // the Scout.
    EXPECT_NE(Str(p, "Scout_gun"), "Blaster");
    EXPECT_EQ(Str(p, "Ranger_gun"), "Blaster");
    // Rows with nothing in the catalogue: nothing listed, the gun panel only for the weapons.
    for (int mode : {2, 3, 4, 5, 9}) {
        SCOPED_TRACE(mode);
        // Set on the controller directly, so these rows need no category button to press.
        W().In(p, [&] { c->OnBtnChangeMode(mode); });
        W().Step();
        EXPECT_TRUE(c->shopItemButtons.empty());
        EXPECT_EQ(Shown(p, kShop + "/GunProps"), mode == 9);
    }
}

TEST_F(ShopScreenTest, TheGuardStandsOnTheStageInsteadOfTheCharacterAndGoesWithTheScreen) {
    // With no coins and 1 experience the guard is locked and beyond the player's means, yet
    // selecting him must still preview him.
    SessionPeer& p = Shop(0, 1);
    ShopController* c = Controller(p);
    ASSERT_TRUE(c->playerShopPreview);
    Category(p, 10);
    Press(p, kItems + "Guard");
    ASSERT_TRUE(c->guardHolder);
    EXPECT_EQ(c->guardHolder->transform()->parent(), c->shopBogyguardPivot.get());
    EXPECT_FALSE(c->playerShopPreview->activeSelf());
    Category(p, 0);
    EXPECT_FALSE(c->guardHolder) << "another row takes it away";
    EXPECT_TRUE(c->playerShopPreview->activeSelf());
    Category(p, 10);
    Press(p, kItems + "Guard");
    ASSERT_TRUE(c->guardHolder);
    // Held weakly: a destroyed guard's memory may already hold another object.
    engine::Ref<GameObject> guard = c->guardHolder.get();
    // Copied while the guard still exists, for the search by name after he is destroyed.
    const std::string name = guard->name;
    Press(p, kShop + "/BackButton");
    EXPECT_EQ(Current(p), "MainMenuScreen");
    // Three separate checks: the controller has let go of the guard, the object itself is gone,
    // and the scene no longer finds one of that name.
    EXPECT_FALSE(c->guardHolder);
    EXPECT_FALSE(guard) << "destroyed";
    EXPECT_FALSE(Find(p, name)) << name;
}

// Moto1 costs 300 and opens at level 2, Car1 600 at level 3; 1000 experience opens both.
TEST_F(ShopScreenTest, TheVehicleRowListsBothPreviewsTheVehicleStillOnTheCarPivotAndBuyingStoresNoChoice) {
    SessionPeer& p = Shop(1000, 1000);
    ShopController* c = Controller(p);
    const std::string selected = Str(p, "SelectedPlayer");
    const std::string gun = Str(p, "Ranger_gun");
    Category(p, 6);
    ASSERT_TRUE(Find(p, kItems + "Car1") && Find(p, kItems + "Moto1"));
    EXPECT_EQ(c->shopItemButtons.size(), 2u);
    struct Case {
        std::string id;
        int price;
        int exp;
    };
    // Running totals kept beside the stored ones: 700 coins and 1015 experience after Moto1, then
    // 100 and 1045 after Car1.
    int coins = 1000, exp = 1000;
    for (const Case& v : {Case{"Moto1", 300, 15}, Case{"Car1", 600, 30}}) {
        SCOPED_TRACE(v.id);
        Press(p, kItems + v.id);
        ASSERT_TRUE(c->shopCarHolder);
        // Fetched again for each vehicle, because selecting the next one puts another object in
        // the holder.
        GameObject* car = c->shopCarHolder.get();
        EXPECT_EQ(car->name, v.id);
        EXPECT_EQ(car->transform()->parent(), c->shopCarPivot.get());
        EXPECT_TRUE(car->activeInHierarchy());
        EXPECT_FALSE(c->playerShopPreview->activeSelf());
        // Nothing that drives, rolls, falls or talks to the room.
        EXPECT_TRUE(car->GetComponentsInChildren<Vehicle>(true).empty());
        EXPECT_TRUE(car->GetComponentsInChildren<CarCloneAssist>(true).empty());
        EXPECT_TRUE(car->GetComponentsInChildren<engine::WheeledVehicle>(true).empty());
        EXPECT_TRUE(car->GetComponentsInChildren<engine::Rigidbody>(true).empty());
        EXPECT_TRUE(car->GetComponentsInChildren<netservice::NetworkView>(true).empty());
        // Compared exactly after two steps, so even a small drift from falling or rolling would
        // show.
        const engine::Vector3 at = car->transform()->position();
        W().Step();
        W().Step();
        EXPECT_EQ(car->transform()->position(), at) << "still";
        EXPECT_EQ(Label(p, kShop + "/Price"), std::to_string(v.price));
        Press(p, kShop + "/BuyButton");
        coins -= v.price;
        exp += v.exp;
        EXPECT_EQ(Int(p, "Currency"), coins);
        EXPECT_EQ(Int(p, v.id + "_"), 1);
        EXPECT_EQ(Int(p, "PlayerExp"), exp);
        EXPECT_EQ(Str(p, "SelectedPlayer"), selected) << "a vehicle is no choice to store";
        EXPECT_EQ(Str(p, "Ranger_gun"), gun);
        EXPECT_EQ(Shown(p, kShop + "/ApplyButton"), true);
    }
    // The Car1 preview, selected last, is held weakly so that its destruction can be seen after
    // the screen closes.
    engine::Ref<GameObject> car = c->shopCarHolder.get();
    Press(p, kShop + "/BackButton");
    EXPECT_EQ(Current(p), "MainMenuScreen");
    EXPECT_FALSE(c->shopCarHolder);
    EXPECT_FALSE(car) << "destroyed";
}

}  // namespace
