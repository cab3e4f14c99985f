// The sandbox's screens as a player on a phone uses them, with touches on the real match screen
// of a sandbox room on the empty map (Ann, the master, and Bob): the catalogue's tabs, pictures,
// lock and choices; the editing panel's take, turn, further, remove and throw; the save panel
// from the pause panel; and the menu's saved-games screen that deletes a save and loads one
// into a new room, where the items come back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "../support/GameWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputEvent.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/device/Application.h"
#include "engine/platform/device/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UiEventSystem.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/CanvasInputFeed.h"
#include "game/data/EnumText.h"
#include "game/data/InventoryEntry.h"
#include "game/data/ShopItem.h"
#include "game/localization/LocalizatioManager.h"
#include "game/match/GameController.h"
#include "game/sandbox/GameSavingManager.h"
#include "game/sandbox/InventaryWidget.h"
#include "game/sandbox/InventoryInputController.h"
#include "game/sandbox/InventoryObject.h"
#include "game/sandbox/PlayerInventaryManager.h"
#include "game/sandbox/SandboxCatalogue.h"
#include "game/sandbox/SaveGamePanel.h"
#include "game/ui/LoadSavedGameScreen.h"
#include "game/ui/ScreenManager.h"
#include "netservice/client/Network.h"
#include "netservice/client/NetworkView.h"

using namespace game;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using gametest::GamePeer;
using gametest::peers::CopyOf;
using gametest::peers::Ours;

namespace {

constexpr int Finger = 5;

struct SandboxScreens : ::testing::Test {
    gametest::GameWorlds w;
    GamePeer& a = w.AddPeer("Ann");
    GamePeer& b = w.AddPeer("Bob");
    engine::ScriptedInputSource* touch = nullptr;

    void SetUp() override {
        // Ann plays on a phone: her touches reach both the input state and the canvas.
        w.In(a, [&] {
            engine::Application::overrides().platform = engine::RuntimePlatform::Android;
            touch = &CanvasInputFeed::Attach<engine::ScriptedInputSource>(*a.world);
            engine::Screen::SetSize(1280, 720);
            engine::UiEventSystem::Of(*a.world).SetScreenSize({1280, 720});
        });
        for (GamePeer* p : {&a, &b}) w.EnterMatch(*p, "S", MapID::Empty, GameMode::Sandbox);
        ASSERT_TRUE(w.RunUntil([&] { return Ours(w, a) && Ours(w, b) && CopyOf(w, b, Ours(w, a)); }, 20.0f));
        // Bob stands well away, never between Ann and what she reaches for.
        w.In(b, [&] { Ours(w, b)->transform()->SetPosition({30, 0.1f, -30}); });
        w.Run(1.0f);
        ASSERT_TRUE(w.In(a, [] { return GameController::isMobile.get(); }));
    }
    GameObject* Find(const std::string& path) { return w.In(a, [&] { return GameObject::Find("MatchScreen/" + path); }); }
    bool Shown(const std::string& path) {
        GameObject* o = Find(path);
        return o && w.In(a, [&] { return o->activeInHierarchy(); });
    }
    Vector2 CenterOf(GameObject* o) {
        return w.In(a, [&] {
            engine::UiEventSystem::Of(*a.world).LayoutAll();
            return engine::ScriptedPointer::CenterOf(o->GetComponent<engine::RectTransform>());
        });
    }
    void Touch(engine::InputEventType t, Vector2 at) {
        w.In(a, [&] { touch->Push(engine::InputEvent::Finger(t, Finger, at)); });
        w.Step();
    }
    // A finger on the element's centre and off again, as a player taps.
    void Tap(GameObject* o) {
        ASSERT_TRUE(o);
        ASSERT_TRUE(w.In(a, [&] { return o->activeInHierarchy(); })) << o->name;
        const Vector2 at = CenterOf(o);
        // Nothing covers it: the raycast finds the element (or a child of it).
        w.In(a, [&] {
            const engine::UiRaycastHit hit = engine::UiEventSystem::Of(*a.world).Raycast(at);
            ASSERT_TRUE(hit) << o->name;
            EXPECT_TRUE(hit.gameObject == o || hit.gameObject->transform()->IsChildOf(o->transform())) << o->name << " is covered by "
                                                                                                       << hit.gameObject->name;
        });
        Touch(engine::InputEventType::TouchDown, at);
        Touch(engine::InputEventType::TouchUp, at);
        w.Step();
    }
    void Tap(const std::string& path) { Tap(Find(path)); }
    InventaryWidget* Widget() { return w.In(a, [] { return InventaryWidget::instance.get(); }); }
    std::vector<InventoryObject*> Items(GamePeer& p) { return w.In(p, [] { return SandboxCatalogue::Items(); }); }
    PlayerInventaryManager* Manager() { return w.In(a, [&] { return Ours(w, a)->GetComponent<PlayerInventaryManager>(); }); }
    GameObject* ItemButton(const std::string& name) { return Find("MainUI/InventaryWidget/Window/Items/Content/Item_" + name); }
    GameObject* TabButton(const std::string& category) { return Find("MainUI/InventaryWidget/Window/Tabs/Tab_" + category); }
    // Ann opens the catalogue and taps that item of that tab.
    void Choose(const std::string& category, const std::string& item) {
        if (!Widget()->isOpen()) Tap("MainUI/InventaryWidget/CallButton");
        Tap(TabButton(category));
        Tap(ItemButton(item));
        w.Run(1.0f);  // the lock over the window goes after 0.9 s
    }
};

TEST_F(SandboxScreens, TheCatalogueListsTheMapsCategoriesWithPicturesAndATapMakesTheItemForEveryone) {
    InventaryWidget* widget = Widget();
    ASSERT_TRUE(widget);
    EXPECT_TRUE(Shown("MainUI/InventaryWidget/CallButton"));
    EXPECT_FALSE(widget->isOpen());
    Tap("MainUI/InventaryWidget/CallButton");
    ASSERT_TRUE(widget->isOpen());
    // A tab per category that the map allows and that has items; the first tab's items listed.
    const auto expected = w.In(a, [] { return SandboxCatalogue::Categories(); });
    EXPECT_EQ(widget->tabs(), expected);
    ASSERT_GE(expected.size(), 4u);
    for (InventoryCategoryType c : expected) EXPECT_TRUE(Shown("MainUI/InventaryWidget/Window/Tabs/Tab_" + EnumName(c))) << EnumName(c);
    // Each tab says its category in the player's language.
    EXPECT_EQ(w.In(a, [&] { return TabButton("Food")->GetComponentInChildren<engine::Text>()->text; }), "Food");
    EXPECT_EQ(w.In(a, [&] { return TabButton("Buildings")->GetComponentInChildren<engine::Text>()->text; }), "Buildings");
    EXPECT_EQ(widget->shownCategory(), expected.front());
    // Each item with its own picture, drawn from its template.
    Tap(TabButton("Food"));
    std::vector<std::string> listed;
    for (InventaryItemButton* button : w.In(a, [&] { return widget->itemButtons(); })) {
        listed.push_back(button->templateName);
        const std::string sprite = button->icon->sprite.id;
        EXPECT_EQ(sprite, "ui/inventory/" + button->templateName + ".png");
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(std::getenv("GAME_ASSETS")) / sprite)) << sprite;
        EXPECT_FALSE(button->locked);
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"Burger", "Pizza", "Watermelon", "Donut"}));
    // Each item named in the player's language, not by its template; a language change renames them.
    auto names = [&](const std::string& tab) {
        Tap(TabButton(tab));
        std::vector<std::string> out;
        for (InventaryItemButton* button : w.In(a, [&] { return widget->itemButtons(); }))
            out.push_back(w.In(a, [&] { return button->nameText->text; }));
        return out;
    };
    EXPECT_EQ(names("Memes"), (std::vector<std::string>{"Smiley", "Rubber duck", "Zombie"}));
    EXPECT_EQ(names("Horses"), (std::vector<std::string>{"Horse"}));
    w.In(a, [] { LocalizatioManager::ChooseLanguage(LanguageKey::Russian); });
    w.Step();
    EXPECT_EQ(names("Vehicles"), (std::vector<std::string>{"Машина", "Мотоцикл"}));
    EXPECT_EQ(names("Food"), (std::vector<std::string>{"Бургер", "Пицца", "Арбуз", "Пончик"}));
    w.In(a, [] { LocalizatioManager::ChooseLanguage(LanguageKey::English); });
    w.Step();

    // A tap on the burger: the master makes it, Bob sees it; the lock covers the window for 0.9 s.
    Tap(ItemButton("Burger"));
    EXPECT_TRUE(widget->isLocked());
    ASSERT_TRUE(w.RunUntil([&] { return Items(b).size() == 1; }, 3.0f));
    EXPECT_EQ(Items(b).front()->templateName(), "Burger");
    w.Run(1.0f);
    EXPECT_FALSE(widget->isLocked());
    EXPECT_TRUE(widget->isOpen()) << "food leaves the catalogue open";
    // A pet closes it.
    Tap(TabButton("Pets"));
    Tap(ItemButton("Dog"));
    EXPECT_FALSE(widget->isOpen());
    ASSERT_TRUE(w.RunUntil([&] { return Items(b).size() == 2; }, 3.0f));

    // A shop item not bought shows its lock and makes nothing.
    w.In(a, [&] {
        auto* entry = const_cast<InventoryEntry*>(SandboxCatalogue::Entry("Crate"));
        ShopItem* shop = entry->gameObject()->AddComponent<ShopItem>();
        shop->id = "CrateForSale";
        shop->isFreeGood = false;
    });
    w.Run(3.5f);  // the pet's lock is over
    Choose("Props", "Crate");
    InventaryItemButton* crate = w.In(a, [&] { return widget->ButtonOf("Crate"); });
    ASSERT_TRUE(crate);
    EXPECT_TRUE(crate->locked);
    EXPECT_TRUE(Shown("MainUI/InventaryWidget/Window/Items/Content/Item_Crate/Lock"));
    EXPECT_FALSE(widget->isLocked());
    w.Run(1.0f);
    EXPECT_EQ(Items(a).size(), 2u);
    // On a desktop the open catalogue frees the mouse; closed, nothing of it stays.
    Tap("MainUI/InventaryWidget/Window/CloseButton");
    EXPECT_FALSE(widget->isOpen());
}

TEST_F(SandboxScreens, ThePanelTakesTurnsPushesRemovesAndThrowsTheItemInFront) {
    PlayerInventaryManager* m = Manager();
    const std::string panel = "MainUI/SandboxPanel/Controls/";
    EXPECT_TRUE(Shown(panel + "TakeButton"));
    for (const char* off : {"LetGoButton", "ThrowButton", "RemoveButton", "TurnArea"}) EXPECT_FALSE(Shown(panel + off)) << off;
    Choose("Props", "Crate");
    Tap("MainUI/InventaryWidget/Window/CloseButton");
    ASSERT_TRUE(w.RunUntil([&] { return Items(b).size() == 1; }, 3.0f));
    w.Run(1.0f);
    InventoryObject* crate = Items(a).front();

    // TAKE: the crate in front is ours, held on every peer; the panel turns to holding.
    Tap(panel + "TakeButton");
    ASSERT_TRUE(w.RunUntil([&] { return m->currentItemObject.get() == crate && Items(b).front()->isSelected(); }, 3.0f));
    EXPECT_FALSE(Shown(panel + "TakeButton"));
    for (const char* on : {"LetGoButton", "ThrowButton", "RemoveButton", "TurnArea"}) EXPECT_TRUE(Shown(panel + on)) << on;
    w.Run(0.5f);

    // A drag of 100 pixels to the right over the strip turns it by -0.505 degrees a pixel about the up.
    auto yaw = [&] {
        const Vector3 f = w.In(a, [&] { return crate->transform()->forward(); });
        return std::atan2(f.x, f.z) * 180 / 3.14159265f;
    };
    const float before = yaw();
    const Vector2 strip = CenterOf(Find(panel + "TurnArea"));
    Touch(engine::InputEventType::TouchDown, strip);
    for (int i = 1; i <= 10; ++i) Touch(engine::InputEventType::TouchMove, strip + Vector2{10.0f * i, 0});
    Touch(engine::InputEventType::TouchUp, strip + Vector2{100, 0});
    float turned = yaw() - before;
    turned = std::remainder(turned, 360.0f);
    EXPECT_NEAR(turned, -50.5f, 2.0f);

    // FURTHER held: the grab point moves out and the carry pulls it back when let go.
    auto reach = [&] {
        return w.In(a, [&] { return (m->selectionPoint()->position() - Ours(w, a)->transform()->position()).magnitude(); });
    };
    const float rest = reach();
    const Vector2 further = CenterOf(Find(panel + "Distance/Further"));
    Touch(engine::InputEventType::TouchDown, further);
    w.Run(1.0f);
    const float pushed = reach();
    Touch(engine::InputEventType::TouchUp, further);
    w.Run(1.0f);
    EXPECT_NEAR(pushed - rest, 1.5f / 13, 0.04f);
    EXPECT_NEAR(reach(), rest, 0.02f);

    // REMOVE: let go everywhere first, then gone everywhere; the panel is back to taking.
    const int crateView = crate->GetComponent<netservice::NetworkView>()->ViewId();
    Tap(panel + "RemoveButton");
    ASSERT_TRUE(w.RunUntil([&] { return Items(a).empty() && Items(b).empty(); }, 3.0f));
    EXPECT_FALSE(m->currentItemObject);
    EXPECT_TRUE(Shown(panel + "TakeButton"));
    EXPECT_FALSE(Shown(panel + "RemoveButton"));
    (void)crateView;

    // THROW with a short tap: strength 0.12, off at 9.6 m/s from the gun towards the grab point.
    Choose("Food", "Burger");
    Tap("MainUI/InventaryWidget/Window/CloseButton");
    ASSERT_TRUE(w.RunUntil([&] { return Items(a).size() == 1; }, 3.0f));
    w.Run(1.0f);
    Tap(panel + "TakeButton");
    ASSERT_TRUE(w.RunUntil([&] { return static_cast<bool>(m->currentItemObject); }, 3.0f));
    w.Run(0.5f);
    InventoryObject* burger = Items(a).front();
    Tap(panel + "ThrowButton");
    const float speed = w.In(a, [&] { return burger->GetComponent<engine::Rigidbody>()->velocity().magnitude(); });
    // Off at 9.6 and two frames of flight (and maybe the ground) later; unclamped it would leave at 1.3.
    EXPECT_GT(speed, 5.0f);
    EXPECT_LT(speed, 0.12f * 80 + 0.5f);
    EXPECT_FALSE(m->currentItemObject);
    EXPECT_TRUE(Shown(panel + "TakeButton"));
}

TEST_F(SandboxScreens, ThePausePanelSavesTheArrangementUnderTheTypedName) {
    Choose("Food", "Pizza");
    Tap("MainUI/InventaryWidget/Window/CloseButton");
    ASSERT_TRUE(w.RunUntil([&] { return Items(a).size() == 1; }, 3.0f));
    Tap("MainUI/PauseButton");
    ASSERT_TRUE(Shown("PausePanel/Card/SaveButton")) << "the sandbox saves";
    Tap("PausePanel/Card/SaveButton");
    ASSERT_TRUE(Shown("PausePanel/SaveGame"));
    Tap("PausePanel/SaveGame/Card/NameInput");
    w.In(a, [&] {
        auto& ui = engine::UiEventSystem::Of(*a.world);
        ui.SubmitText("my \"fort\"|");
        ui.SubmitKey(engine::UiKey::Return);
    });
    w.Step();
    Tap("PausePanel/SaveGame/Card/SaveButton");
    EXPECT_FALSE(Shown("PausePanel/SaveGame"));
    const std::string title = w.In(a, [] { return *SaveGamePanel::lastSavedTitle; });
    EXPECT_EQ(title.rfind("my \"fort\" game_", 0), 0u) << title;
    const SavedGameInfo saved = w.In(a, [&] { return GameSavingManager::GetSavedGame(title); });
    EXPECT_TRUE(saved.error.empty()) << saved.error;
    EXPECT_EQ(saved.sceneName, "Empty");
    ASSERT_EQ(saved.items.size(), 1u);
    EXPECT_EQ(saved.items[0].templateName, "Pizza");
    EXPECT_EQ(w.In(a, [] { return GameSavingManager::GetSavedGamesList(); }), std::vector<std::string>{title});
}

// The menu side: Bob's profile holds two saves; he deletes one and loads the other.
TEST(SavedGamesScreen, DeleteRemovesARowAndItsTextAndLoadMakesTheSavedItemsInANewRoom) {
    gametest::GameWorlds w;
    GamePeer& p = w.AddPeer("Bob");
    const std::string keep = "yard game_01:02:03", drop = "old game_04:05:06";
    w.In(p, [&] {
        engine::Screen::SetSize(1280, 720);
        engine::UiEventSystem::Of(*p.world).SetScreenSize({1280, 720});
        // Two items and two that an edited profile could hold: a character's template and a path.
        const std::vector<SavedItem> two = {{0, 0, "Crate", {2, 0.5f, 6}, {0, 30, 0}}, {0, 0, "Ranger", {0, 0, 4}, {0, 0, 0}},
                                            {0, 0, "Hut", {-6, 0, 9}, {0, 90, 0}}, {0, 0, "../Inventory/Crate", {1, 0, 4}, {0, 0, 0}}};
        ASSERT_TRUE(GameSavingManager::SaveGame(keep, GameSavingManager::Write("Empty", keep, two)));
        ASSERT_TRUE(GameSavingManager::SaveGame(drop, GameSavingManager::Write("Empty", drop, {})));
    });
    auto press = [&](GameObject* o) {
        ASSERT_TRUE(o);
        w.In(p, [&] {
            auto& events = engine::UiEventSystem::Of(*p.world);
            events.LayoutAll();
            const Vector2 at = engine::ScriptedPointer::CenterOf(o->GetComponent<engine::RectTransform>());
            const engine::UiRaycastHit hit = events.Raycast(at);
            ASSERT_TRUE(hit && (hit.gameObject == o || hit.gameObject->transform()->IsChildOf(o->transform()))) << o->name;
            engine::ScriptedPointer(events).Click(at);
        });
        w.Step();
        w.Step();
    };
    // The main menu's rooms, the browser's saved games.
    press(w.In(p, [] { return GameObject::Find("MenuCanvas/MainMenuScreen/RoomsButton"); }));
    ASSERT_TRUE(w.RunUntil([&] { return w.In(p, [] { return GameObject::Find("MenuCanvas/GameConnectionScreen")->activeInHierarchy(); }); }, 5.0f));
    w.Run(0.5f);
    press(w.In(p, [] { return GameObject::Find("MenuCanvas/GameConnectionScreen/SavedGamesButton"); }));
    auto* screen = w.In(p, [] { return dynamic_cast<LoadSavedGameScreen*>(ScreenManager::instance->loadSavedGameScreen.get()); });
    ASSERT_TRUE(screen);
    ASSERT_TRUE(w.In(p, [&] { return screen->isActive; }));
    EXPECT_EQ(screen->titles(), (std::vector<std::string>{keep, drop}));
    ASSERT_EQ(screen->rows.size(), 2u);
    EXPECT_EQ(w.In(p, [&] { return screen->rows[1]->transform()->GetChild(0)->GetComponent<engine::Text>()->text; }), drop);

    press(w.In(p, [&] { return screen->RowOf(drop)->transform()->Find("DeleteButton")->gameObject(); }));
    EXPECT_EQ(screen->titles(), std::vector<std::string>{keep});
    EXPECT_EQ(screen->rows.size(), 1u);
    EXPECT_FALSE(w.In(p, [&] { return engine::PlayerPrefs::HasKey(drop); }));
    EXPECT_EQ(w.In(p, [] { return engine::PlayerPrefs::GetString("all_game_titles"); }), keep);

    // The row loads it: a sandbox room named after the title on the saved map, its two items back
    // and nothing else.
    press(screen->RowOf(keep));
    ASSERT_TRUE(w.RunUntil([&] { return p.world->activeSceneName() == "Empty" && w.In(p, [] { return SandboxCatalogue::Items().size(); }) == 2; }, 15.0f));
    EXPECT_TRUE(w.In(p, [&] { return netservice::Network::Current()->room() && netservice::Network::Current()->room()->name == keep; }));
    w.Run(1.0f);
    EXPECT_EQ(w.In(p, [] { return SandboxCatalogue::Items().size(); }), 2u);
    for (InventoryObject* o : w.In(p, [] { return SandboxCatalogue::Items(); }))
        EXPECT_TRUE(o->templateName() == "Crate" || o->templateName() == "Hut") << o->templateName();
}

}  // namespace
