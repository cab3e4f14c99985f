// The screens behind the main menu (the game type screen, the room browser and its password
// window, settings), in the game's own "MainMenu" scene, pressed through the pointer and keyboard
// door a player uses, with worlds and plain sessions on the in-process room service.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/device/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEventSystem.h"
#include "game/data/EnumText.h"
#include "game/data/StorageController.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "game/net/RoomProps.h"
#include "game/ui/AvaibleRoomRowItem.h"
#include "game/ui/EnterPasswordPanel.h"
#include "game/ui/GameConnectionScreen.h"
#include "game/ui/GameModeSelectionMenu.h"
#include "game/ui/GameTypeSelectScreen.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/MapItemButton.h"
#include "game/ui/MenuAutoplay.h"
#include "game/ui/MenuReport.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/SettingsScreen.h"
#include "game/localization/LocalizatioManager.h"
#include "game/ui/match/GameWindow.h"
#include "game/net/SessionWorlds.h"

using namespace game;
using engine::GameObject;
using netservice::ClientState;
using netservice::Value;
using sessiontest::SessionPeer;
using sessiontest::SessionWorlds;

namespace {

// Scene paths of the screens, from the canvas down. Tests append "/Child/..." to them, so renaming
// an object in the scene breaks the lookups built on its path.
const std::string kMenu = "MenuCanvas/MainMenuScreen";
const std::string kBrowser = "MenuCanvas/GameConnectionScreen";
const std::string kGameType = "MenuCanvas/GameTypeSelectScreen";
const std::string kSettings = "MenuCanvas/SettingsScreen";

// The asset folder comes from the environment; without it a folder named assets is looked for
// relative to the working directory.
std::string GameAssets() {
    const char* dir = std::getenv("GAME_ASSETS");
    return dir ? dir : "assets";
}

// A negative mode or map leaves its key out, which is how a room without a map is made: Props(99,
// -1) has a mode and no map key. The password entry is always present, as the private mark or as
// an empty string, and the password itself is not put here.
netservice::Table Props(int mode, int map, bool locked = false) {
    netservice::Table t;
    if (mode >= 0) t[RoomProps::Mode] = Value(static_cast<std::uint8_t>(mode));
    if (map >= 0) t[RoomProps::Map] = Value(static_cast<std::uint8_t>(map));
    t[RoomProps::Password] = Value(locked ? RoomProps::PrivateMark : "");
    return t;
}

// The fixture drives whole menus as a player would. Menu starts a peer and waits for its main
// menu, Host adds rooms held by bare sessions, and Press and Type send pointer and key events and
// then step the worlds, so a result can be checked on the next line. State is read back through
// the menu report or from the screen objects, in the world of the peer concerned. What needs the
// service, such as joining or creating, takes longer and is awaited with RunUntil.
class MenuScreensTest : public ::testing::Test {
protected:
    MenuScreensTest() : worlds(GameAssets()) {}
    // The list holds raw pointers to sessions owned by hosts, and hosts is destroyed before
    // worlds. Emptying the list first keeps worlds from holding pointers to sessions that are
    // gone.
    ~MenuScreensTest() override { worlds.plainSessions.clear(); }

    // The before callback runs during the set-up of the world, so preferences and locale set there
    // are in place when the screens first read them. With online false the peer has no use of the
    // service.
    SessionPeer& Menu(const std::string& name, bool online = true, const std::function<void()>& before = {}) {
        SessionPeer& p = worlds.Add(name, online, [&] {
            // Presses are aimed at element centres, which depend on the layout and so on a known
            // screen size.
            engine::UiEventSystem::Of(*engine::World::Current()).SetScreenSize({1280, 720});
            if (before) before();
        });
        // EXPECT is used because ASSERT needs a function that returns void; the name tells which
        // of several peers failed to reach its menu.
        EXPECT_TRUE(worlds.RunUntil([&] { return Current(p) == "MainMenuScreen"; }, 2)) << name;
        return p;
    }
    // A room made by a plain session of the game's version, staying in it.
    netservice::ClientSession& Host(const std::string& room, const netservice::Table& props, int maxPlayers = 10,
                                    const std::string& password = "") {
        auto s = std::make_unique<netservice::ClientSession>(worlds.clock);
        s->SetTransportFactory([this] { return worlds.hub.CreateClient(); });
        EXPECT_TRUE(s->Connect("2", "Host" + room));
        // Registered before the first wait: nothing in this function drives the session itself, so
        // the waits below rely on worlds to move it along.
        worlds.plainSessions.push_back(s.get());
        EXPECT_TRUE(worlds.RunUntil([&] { return s->State() == ClientState::ConnectedToMaster; }));
        netservice::RoomOptions o;
        o.maxPlayers = static_cast<std::uint8_t>(maxPlayers);
        o.lobbyKeys = RoomProps::LobbyKeys();
        EXPECT_TRUE(s->CreateRoom(room, o, props, password));
        EXPECT_TRUE(worlds.RunUntil([&] { return s->InRoom(); }));
        // Ownership moves to hosts, but the session stays where it is on the heap. The raw pointer
        // registered above and the returned reference therefore remain valid as the vector grows.
        hosts.push_back(std::move(s));
        return *hosts.back();
    }
    // Gives an empty string while there is no manager or no current screen, so it can be polled
    // during a scene change.
    std::string Current(SessionPeer& p) {
        return worlds.In(p, [] {
            ScreenManager* m = ScreenManager::instance;
            return m && m->currentScreen ? m->currentScreen->gameObject()->name : std::string();
        });
    }
    GameObject* Find(SessionPeer& p, const std::string& path) {
        return worlds.In(p, [&] { return GameObject::Find(path); });
    }
    // A path that finds nothing counts as hidden. A check that something is not shown therefore
    // means little unless the path is spelled right.
    bool Shown(SessionPeer& p, const std::string& path) {
        GameObject* o = Find(p, path);
        return o && o->activeInHierarchy();
    }
    // A finger on the element's centre, handled in the next frame.
    void Press(SessionPeer& p, const std::string& path) {
        // A failed ASSERT leaves this helper, not the calling test, which goes on with the press
        // left out.
        GameObject* o = Find(p, path);
        ASSERT_TRUE(o) << path;
        PressObject(p, o);
    }
    void PressObject(SessionPeer& p, GameObject* o) {
        worlds.In(p, [&] {
            // A hidden element cannot be pressed by a player, so trying it is an error of the
            // test.
            ASSERT_TRUE(o->activeInHierarchy()) << o->name;
            auto& events = engine::UiEventSystem::Of(*p.world);
            // The layout must be current before the centre is computed; otherwise the click could
            // land where the element used to be.
            events.LayoutAll();
            engine::ScriptedPointer(events).Click(engine::ScriptedPointer::CenterOf(o->GetComponent<engine::RectTransform>()));
        });
        // The click is handled in this frame, so when the helper returns the button has already
        // acted.
        worlds.Step();
    }
    // The press gives the field the focus that the keys need. Backspaces come before the text, so
    // Type(..., "k3y", 3) on a field holding "K3Y" leaves "k3y". Return then submits the field.
    void Type(SessionPeer& p, const std::string& field, const std::string& text, int backspaces = 0) {
        Press(p, field);
        worlds.In(p, [&] {
            auto& events = engine::UiEventSystem::Of(*p.world);
            for (int i = 0; i < backspaces; ++i) events.SubmitKey(engine::UiKey::Backspace);
            events.SubmitText(text);
            events.SubmitKey(engine::UiKey::Return);
        });
        worlds.Step();
    }
    nlohmann::json Report(SessionPeer& p) {
        return worlds.In(p, [] {
            nlohmann::json r;
            AddMenuReport(r);
            return r;
        });
    }
    // Returns a copy. Tests that loop over its rows store it in a variable first, because a loop
    // directly over a part of the temporary would outlive it.
    nlohmann::json Browser(SessionPeer& p) { return Report(p)["roomBrowser"]; }
    GameConnectionScreen* BrowserOf(SessionPeer& p) { return worlds.In(p, [] { return GameConnectionScreen::instance.get(); }); }
    // Null if the screen held by the manager is of another type.
    GameTypeSelectScreen* GameTypeOf(SessionPeer& p) {
        return worlds.In(p, [] { return dynamic_cast<GameTypeSelectScreen*>(ScreenManager::instance->gameTypeSelectScreen.get()); });
    }
    void OpenBrowser(SessionPeer& p) {
        Press(p, kMenu + "/RoomsButton");
        ASSERT_EQ(Current(p), "GameConnectionScreen");
        // The browser is busy until the lobby is joined. The short run afterwards leaves time for
        // the room list, which callers read straight away.
        ASSERT_TRUE(worlds.RunUntil([&] { return !BrowserOf(p)->busy(); })) << "the lobby is joined";
        worlds.Run(0.2f);
    }
    std::vector<std::string> MapButtons(SessionPeer& p) {
        std::vector<std::string> out;
        const nlohmann::json r = Report(p);
        for (const auto& m : r["gameType"]["maps"]) out.push_back(m["map"]);
        return out;
    }
    bool Busy(SessionPeer& p) {
        return worlds.In(p, [] { return ScreenManager::instance->loadingIndicator->activeInHierarchy(); });
    }
    // Both conditions are needed: the room can be joined before the map scene is active, and a
    // scene name alone does not tell whether there is a room.
    bool InMap(SessionPeer& p, const std::string& map) { return p.net->inRoom() && p.world->activeSceneName() == map; }
    std::string RoomMode(SessionPeer& p) { return Report(p)["mode"]; }

    // Declared before hosts and so destroyed after it, because the sessions in hosts use its clock
    // and its transport hub.
    SessionWorlds worlds;
    std::vector<std::unique_ptr<netservice::ClientSession>> hosts;
};

TEST_F(MenuScreensTest, FortyRoomsMakeThreePagesThatWrapAndTheListFollowsTheLobby) {
    SessionPeer& p = Menu("Ann");
    // The main menu offers the browser, the offline game type screen and the settings now.
    for (const char* b : {"RoomsButton", "OfflineButton", "SettingsButton", "HighscoresButton"})
        EXPECT_TRUE(Shown(p, kMenu + "/" + b)) << b;
    OpenBrowser(p);
    nlohmann::json b = Browser(p);
    EXPECT_EQ(b["page"], 1);
    EXPECT_EQ(b["pages"], 0) << "an empty list reads 1 and 0";
    EXPECT_EQ(Find(p, kBrowser + "/PageIndex")->GetComponent<engine::Text>()->text, "1");
    EXPECT_EQ(Find(p, kBrowser + "/PageCount")->GetComponent<engine::Text>()->text, "0");

    // These are 39 rooms, and the digits-only one below makes 40. At 17 rows a page that is 17 +
    // 17 + 6.
    for (int i = 0; i < 39; ++i) Host("Room" + std::to_string(100 + i), Props(1, 12));
    Host("4821", Props(0, 1));
    // Lets the changed room list reach the open browser, which has to follow without being opened
    // again.
    worlds.Run(1.5f);
    b = Browser(p);
    EXPECT_EQ(b["pages"], 3);
    EXPECT_EQ(Find(p, kBrowser + "/PageCount")->GetComponent<engine::Text>()->text, "3");
    ASSERT_EQ(b["rows"].size(), 17u);
    const std::pair<int, std::size_t> pages[] = {{2, 17}, {3, 6}, {1, 17}};  // the last page wraps to the first
    for (const auto& [page, rows] : pages) {
        // Starting on page 1, three presses lead to pages 2, 3 and back to 1, as listed in pages.
        Press(p, kBrowser + "/NextPageButton");
        b = Browser(p);
        EXPECT_EQ(b["page"], page);
        EXPECT_EQ(b["rows"].size(), rows) << page;
        EXPECT_EQ(Find(p, kBrowser + "/PageIndex")->GetComponent<engine::Text>()->text, std::to_string(page));
    }
    // Every room on one page or another; a digits-only name shown as Game and its digits.
    Press(p, kBrowser + "/PrevPageButton");
    EXPECT_EQ(Browser(p)["page"], 1) << "back from the first page stays on it";
    // Keyed by the shown name, so a room seen on two pages counts once. A total of 40 therefore
    // means that none was repeated in place of another.
    std::map<std::string, nlohmann::json> all;
    // Three presses from page 1 end on page 1 again, which the steps after the loop depend on.
    for (int page = 0; page < 3; ++page) {
        const nlohmann::json shown = Browser(p);
        for (const auto& row : shown["rows"]) all[row["name"]] = row;
        Press(p, kBrowser + "/NextPageButton");
    }
    EXPECT_EQ(all.size(), 40u);
    ASSERT_EQ(all.count("Game4821"), 1u);
    EXPECT_EQ(all.count("4821"), 0u);
    const nlohmann::json& digits = all["Game4821"];
    // Mode 0 and map 1 were given to Host as bare numbers; here they have to come back as names.
    EXPECT_EQ(digits["mode"], "PvP");
    EXPECT_EQ(digits["map"], "Dust2");
    // The one player is the session that made the room and stays in it.
    EXPECT_EQ(digits["players"], 1);
    EXPECT_EQ(digits["maxPlayers"], 10);
    EXPECT_EQ(digits["locked"], false);
    // A room that is gone comes with limit 0 and leaves the list.
    hosts.front()->LeaveRoom();
    worlds.Run(1.5f);
    // With 39 rooms the count of pages stays at 3, so the removal shows just on the last page, two
    // presses further.
    EXPECT_EQ(Browser(p)["pages"], 3);
    Press(p, kBrowser + "/NextPageButton");
    Press(p, kBrowser + "/NextPageButton");
    b = Browser(p);
    EXPECT_EQ(b["page"], 3);
    EXPECT_EQ(b["rows"].size(), 5u) << "39 rooms: 17, 17 and 5";
}

TEST_F(MenuScreensTest, FullFlagAndStrangeRoomsAreShownAsTheBuildAllows) {
    // A limit of 1 is used up by the host itself, so the room is full from the start.
    auto& full = Host("Full", Props(1, 12), 1);
    Host("Flags", Props(static_cast<int>(GameMode::CaptureFlag), 12));
    // An unknown mode number and no map key, as a room made by some other client could have.
    Host("Odd", Props(99, -1));
    Host("Open", Props(1, 16));
    (void)full;
    for (bool development : {false, true}) {
        SessionPeer& p = Menu(development ? "Dev" : "Rel");
        // Set before the browser is opened, since the listing depends on it. The two rounds use
        // separate peers, so no rows carry over from one to the other.
        worlds.In(p, [&] { StorageController::instance->isDevelopmentBuild = development; });
        OpenBrowser(p);
        std::map<std::string, nlohmann::json> rows;
        const nlohmann::json shown = Browser(p);
        for (const auto& r : shown["rows"]) rows[r["name"]] = r;
        // Prints the whole report with a failure, which shows what was listed instead.
        SCOPED_TRACE(shown.dump());
        // Full rooms stay hidden in a release build; capture-the-flag rooms are listed now the mode is built.
        EXPECT_EQ(rows.count("Full"), development ? 1u : 0u);
        EXPECT_EQ(rows.count("Flags"), 1u);
        ASSERT_EQ(rows.count("Odd"), 1u) << "a room with an unknown mode and no map is listed with placeholders";
        EXPECT_EQ(rows["Odd"]["mode"], AvaibleRoomRowItem::UnknownMode);
        EXPECT_EQ(rows["Odd"]["map"], AvaibleRoomRowItem::UnknownMap);
        EXPECT_EQ(rows["Open"]["map"], "SmallTown");
        if (development) {
            EXPECT_FALSE(rows["Full"]["clickable"].get<bool>());
            EXPECT_TRUE(rows["Open"]["clickable"].get<bool>());
            // A press on the full room's row does nothing.
            PressObject(p, BrowserOf(p)->RowOf("Full")->gameObject());
            // Half a second gives a join that was started by mistake time to show itself before
            // its absence is checked.
            worlds.Run(0.5f);
            EXPECT_FALSE(p.net->inRoom());
            EXPECT_FALSE(BrowserOf(p)->busy());
        }
    }
}

TEST_F(MenuScreensTest, APrivateRoomIsListedLockedAndJoinedWithTheRightPasswordOnly) {
    SessionPeer& a = Menu("Ann");
    SessionPeer& b = Menu("Bob");
    // Ann makes Ridge from the browser's create button: team fight on Dust2 for 6 with a password.
    OpenBrowser(a);
    Press(a, kBrowser + "/CreateGameButton");
    ASSERT_EQ(Current(a), "GameTypeSelectScreen");
    EXPECT_TRUE(Shown(a, kGameType + "/OnlineOnly/TitleInput"));
    Press(a, kGameType + "/Modes/TeamFightButton");
    // The map buttons are found through the screen by their map, so this does not depend on the
    // name of the button.
    GameObject* dust = worlds.In(a, [&] { return GameTypeOf(a)->MapItemOf(MapID::Dust2)->gameObject(); });
    PressObject(a, dust);
    // The size starts at 10, so four presses give 6.
    for (int i = 0; i < 4; ++i) Press(a, kGameType + "/OnlineOnly/MinusButton");
    EXPECT_EQ(Find(a, kGameType + "/OnlineOnly/PlayersCount")->GetComponent<engine::Text>()->text, "6");
    Type(a, kGameType + "/OnlineOnly/TitleInput", "Ridge");
    Type(a, kGameType + "/OnlineOnly/PasswordInput", "k3y");
    Press(a, kGameType + "/CreateButton");
    // The overlay is up right after the press, before the service has answered.
    EXPECT_TRUE(Busy(a));
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(a, "Dust2"); }));
    EXPECT_EQ(a.net->room()->name, "Ridge");
    EXPECT_EQ(a.net->room()->MaxPlayers(), 6);
    // The lobby learns only that it has a password.
    EXPECT_EQ(a.net->room()->Property(RoomProps::Password)->ToString(), Value(RoomProps::PrivateMark).ToString());

    OpenBrowser(b);
    // rows below is a reference into this value, so the report has to be kept in a variable of its
    // own.
    const nlohmann::json listed = Browser(b);
    const nlohmann::json& rows = listed["rows"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["name"], "Ridge");
    EXPECT_EQ(rows[0]["locked"], true);
    EXPECT_EQ(rows[0]["players"], 1);
    EXPECT_EQ(rows[0]["maxPlayers"], 6);
    EXPECT_EQ(rows[0]["mode"], "TeamFight");
    EXPECT_EQ(rows[0]["map"], "Dust2");
    EXPECT_TRUE(Shown(b, kBrowser + "/Rooms/Content/Row/Lock"));

    // The row's press sets the mode from the room before the password is asked.
    worlds.In(b, [] { MultiplayerController::gameType = GameMode::PvP; });
    // Bob's mode was set to something else just before. Finding TeamFight afterwards shows that
    // the press took it from the room.
    PressObject(b, BrowserOf(b)->RowOf("Ridge")->gameObject());
    EXPECT_TRUE(Shown(b, kBrowser + "/PasswordPanel"));
    EXPECT_EQ(worlds.In(b, [] { return MultiplayerController::gameType.get(); }), GameMode::TeamFight);
    // Letter case counts: the service refuses "K3Y" and the window shows its marker.
    Type(b, kBrowser + "/PasswordPanel/Window/PasswordInput", "K3Y");
    Press(b, kBrowser + "/PasswordPanel/Window/JoinButton");
    // The refusal comes from the service, so it has to be awaited. Afterwards the window stays
    // open with its marker, and the general failure panel of the browser stays away.
    ASSERT_TRUE(worlds.RunUntil([&] { return Browser(b)["passwordPanel"]["wrongPassword"].get<bool>(); }, 12));
    EXPECT_TRUE(Shown(b, kBrowser + "/PasswordPanel"));
    EXPECT_FALSE(b.net->inRoom());
    EXPECT_FALSE(BrowserOf(b)->busy());
    EXPECT_FALSE(BrowserOf(b)->FailedToJoinShown());
    // Three backspaces remove "K3Y"; without them the field would hold "K3Yk3y" and be refused
    // again.
    Type(b, kBrowser + "/PasswordPanel/Window/PasswordInput", "k3y", 3);
    Press(b, kBrowser + "/PasswordPanel/Window/JoinButton");
    // Checked before the service answers: the new attempt itself clears the marker.
    EXPECT_FALSE(Browser(b)["passwordPanel"]["wrongPassword"].get<bool>());
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(b, "Dust2"); }, 12));
    EXPECT_EQ(b.net->room()->name, "Ridge");
    EXPECT_EQ(b.net->room()->PlayerCount(), 2u);
    // Both worlds must agree, the one that chose mode and map and the one that took them over from
    // the room.
    for (SessionPeer* p : {&a, &b}) {
        EXPECT_EQ(RoomMode(*p), "TeamFight");
        EXPECT_EQ(Report(*p)["map"], "Dust2");
    }
}

TEST_F(MenuScreensTest, TheRoomSizeStaysWithinItsBoundsAndALastRoomDoesNotLowerIt) {
    SessionPeer& p = Menu("Ann");
    OpenBrowser(p);
    Press(p, kBrowser + "/CreateGameButton");
    GameTypeSelectScreen* s = GameTypeOf(p);
    EXPECT_EQ(s->maxPlayersCount, 10);
    EXPECT_EQ(s->playersCount, 10);
    Press(p, kGameType + "/OnlineOnly/PlusButton");
    EXPECT_EQ(s->playersCount, 10) << "+ at the bound stays";
    // Nine presses lead from 10 to 1, and the remaining three must change nothing.
    for (int i = 0; i < 12; ++i) Press(p, kGameType + "/OnlineOnly/MinusButton");
    EXPECT_EQ(s->playersCount, 1) << "- at 1 stays";
    // From 1 up to 4, the size expected in the room below.
    for (int i = 0; i < 3; ++i) Press(p, kGameType + "/OnlineOnly/PlusButton");
    Press(p, kGameType + "/CreateButton");
    // No map was pressed, so the default choice, Farm, is played.
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(p, "Farm"); }));
    EXPECT_EQ(p.net->room()->MaxPlayers(), 4);
    // Copied now, because the room is left before the names are compared.
    const std::string first = p.net->room()->name;
    // Back in the menu, the next room may have 10 again, and gets a name of its own.
    worlds.In(p, [] { GameController::instance->GoToMainMenu(); });
    ASSERT_TRUE(worlds.RunUntil([&] { return Current(p) == "MainMenuScreen"; }));
    OpenBrowser(p);
    Press(p, kBrowser + "/CreateGameButton");
    // Fetched again, because returning from the match brings up the menu anew and the earlier
    // pointer belongs to the old screen.
    s = GameTypeOf(p);
    // The match had 4 places. Both the bound and the proposed size must be back at 10, or the last
    // room would limit the next one.
    EXPECT_EQ(s->maxPlayersCount, 10);
    EXPECT_EQ(s->playersCount, 10);
    Press(p, kGameType + "/CreateButton");
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(p, "Farm"); }));
    EXPECT_EQ(p.net->room()->MaxPlayers(), 10);
    // Neither room was given a title, so each name was made up for it and the two must differ.
    EXPECT_NE(p.net->room()->name, first);
}

TEST_F(MenuScreensTest, EachModeListsTheMapsThatSuitItAndAPressMovesTheChoice) {
    SessionPeer& p = Menu("Ann");
    // This peer is online; the button alone decides that the screen shows its offline form.
    Press(p, kMenu + "/OfflineButton");
    ASSERT_EQ(Current(p), "GameTypeSelectScreen");
    EXPECT_FALSE(Shown(p, kGameType + "/OnlineOnly")) << "a local room has no title, password or size";
    // Every mode is built.
    for (const char* b : {"DeathmatchButton", "TeamFightButton", "CaptureFlagButton", "ZombieSurvivalButton", "SandboxButton"})
        EXPECT_TRUE(Shown(p, kGameType + "/Modes/" + b)) << b;
    // Team fight first, before any press: its highlight only.
    EXPECT_TRUE(Shown(p, kGameType + "/Modes/TeamFightButton/Select"));
    EXPECT_FALSE(Shown(p, kGameType + "/Modes/DeathmatchButton/Select"));
    struct Case {
        const char* button;
        GameMode mode;
        std::vector<std::string> maps;
    };
    // The order of the maps matters, since the lists are compared as a whole and the first entry
    // is the one chosen by default.
    const Case cases[] = {
        {"TeamFightButton", GameMode::TeamFight, {"Farm", "Dust2", "SmallTown", "BigParking", "PolygonWar"}},
        {"DeathmatchButton", GameMode::PvP, {"Farm", "Dust2", "SmallTown", "BigParking", "PolygonWar", "House", "Empty"}},
        {"CaptureFlagButton", GameMode::CaptureFlag, {"Farm", "Dust2"}},
        {"ZombieSurvivalButton", GameMode::ZombieSurvival, {"RuinedCity"}},
    };
    for (const Case& c : cases) {
        Press(p, kGameType + "/Modes/" + c.button);
        EXPECT_EQ(worlds.In(p, [] { return MultiplayerController::gameType.get(); }), c.mode) << c.button;
        EXPECT_EQ(MapButtons(p), c.maps) << c.button;
        // Changing the mode also replaces the chosen map, so a map that the new mode does not
        // offer cannot stay selected.
        EXPECT_EQ(Report(p)["gameType"]["map"], c.maps.front()) << "the first map is chosen";
        EXPECT_TRUE(Shown(p, kGameType + "/Modes/" + c.button + "/Select"));
    }
    // The sandbox lists every map, its own empty one last.
    GameModeSelectionMenu* menu = GameTypeOf(p)->gameModeSelectionMenu.get();
    // Called directly on the menu instead of through its button; the resulting list is the same as
    // for the deathmatch.
    worlds.In(p, [&] { menu->SandboxSelected(); });
    EXPECT_EQ(MapButtons(p), (std::vector<std::string>{"Farm", "Dust2", "SmallTown", "BigParking", "PolygonWar", "House", "Empty"}));
    // A second map's press moves the highlight and the choice.
    Press(p, kGameType + "/Maps/Map_Dust2");
    // Index 1 is Dust2 in the list above. The old highlight must go out as the new one lights up,
    // and the controller must hold the same choice as the screen.
    nlohmann::json maps = Report(p)["gameType"]["maps"];
    EXPECT_FALSE(maps[0]["selected"].get<bool>());
    EXPECT_TRUE(maps[1]["selected"].get<bool>());
    EXPECT_EQ(worlds.In(p, [] { return MultiplayerController::instance->selectedMapID; }), MapID::Dust2);
}

TEST_F(MenuScreensTest, OfflineFromTheMenuPlaysADeathmatchOnTheHouseAndASurvival) {
    struct Case {
        const char* mode;
        const char* map;
        const char* scene;
        const char* modeName;
    };
    const Case cases[] = {{"DeathmatchButton", "Map_House", "House", "PvP"},
                          {"ZombieSurvivalButton", "Map_RuinedCity", "RuinedCity", "ZombieSurvival"}};
    // Each mode starts from a fresh offline peer that is removed at the end of its round, so
    // nothing chosen in the first match reaches the second.
    for (const Case& c : cases) {
        SessionPeer& p = Menu(std::string("Solo") + c.scene, false);
        Press(p, kMenu + "/OfflineButton");
        Press(p, kGameType + "/Modes/" + c.mode);
        Press(p, kGameType + "/Maps/" + c.map);
        Press(p, kGameType + "/CreateButton");
        EXPECT_TRUE(Busy(p));
        ASSERT_TRUE(worlds.RunUntil([&] { return InMap(p, c.scene); }, 15)) << c.scene;
        EXPECT_TRUE(p.net->offlineMode());
        EXPECT_EQ(RoomMode(p), c.modeName);
        EXPECT_EQ(Report(p)["map"], c.scene);
        // The report holds a JSON null here, which compares equal to nullptr.
        EXPECT_EQ(Report(p)["screen"], nullptr) << "no menu screen in a match";
        worlds.Remove(p);
    }
    // With both peers removed, the server must be left without clients.
    EXPECT_EQ(worlds.server.ClientCount(), 0u);
}

TEST_F(MenuScreensTest, ATakenTitleKeepsTheScreenOpenAndSaysSo) {
    Host("Ridge", Props(1, 12));
    SessionPeer& p = Menu("Ann");
    OpenBrowser(p);
    Press(p, kBrowser + "/CreateGameButton");
    // A hosted session already holds this name, so the service has to refuse the creation.
    Type(p, kGameType + "/OnlineOnly/TitleInput", "Ridge");
    Press(p, kGameType + "/CreateButton");
    EXPECT_TRUE(Busy(p));
    // The overlay going away marks the answer. The screen must still be the same one, so the
    // player can type another title.
    ASSERT_TRUE(worlds.RunUntil([&] { return !Busy(p); }));
    EXPECT_EQ(Current(p), "GameTypeSelectScreen");
    EXPECT_TRUE(Shown(p, kGameType + "/CreationFailed"));
    EXPECT_FALSE(p.net->inRoom());
    // The message hides itself after its own time; the extra 0.2 seconds keep the check clear of
    // the exact limit.
    worlds.Run(GameTypeSelectScreen::FailureShownSeconds + 0.2f);
    EXPECT_FALSE(Shown(p, kGameType + "/CreationFailed"));
}

TEST_F(MenuScreensTest, FailuresReachTheScreenThatIsShowing) {
    // A full room's join fails: the browser's panel for a second, the busy overlay off.
    Host("Tiny", Props(1, 12), 2);
    SessionPeer& a = Menu("Ann");
    SessionPeer& b = Menu("Bob");
    // Both browsers are opened before either player presses, so both list the room with one free
    // place. Ann's press comes first and takes it: host and Ann make 2 of 2, and Bob is refused.
    OpenBrowser(a);
    OpenBrowser(b);
    PressObject(a, BrowserOf(a)->RowOf("Tiny")->gameObject());
    PressObject(b, BrowserOf(b)->RowOf("Tiny")->gameObject());  // listed free a moment ago
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(a, "Farm"); }));
    ASSERT_TRUE(worlds.RunUntil([&] { return BrowserOf(b)->FailedToJoinShown(); }));
    EXPECT_FALSE(BrowserOf(b)->busy());
    // The panel closes by itself and leaves Bob in the browser, ready to try another room.
    worlds.Run(GameConnectionScreen::PanelShownSeconds + 0.1f);
    EXPECT_FALSE(BrowserOf(b)->FailedToJoinShown());
    EXPECT_EQ(Current(b), "GameConnectionScreen");

    // Dropped while in the lobby: back to the main menu, which says why.
    worlds.serverRunning = false;
    // The loss is noticed by the client in its own time, hence the long limit.
    ASSERT_TRUE(worlds.RunUntil([&] { return Current(b) == "MainMenuScreen"; }, 30));
    EXPECT_EQ(Report(b)["menuMessage"], std::string("The room service cannot be reached. Check the connection and try again."));
    EXPECT_FALSE(Busy(b));
    // Closing the window also empties the message, so the second failure below cannot pass on the
    // text of the first.
    Press(b, "MenuCanvas/MessagePanel/Window/OkButton");
    EXPECT_EQ(Report(b)["menuMessage"], "");
    // With no service at all, the browser cannot connect: the same message.
    Press(b, kMenu + "/RoomsButton");
    // The server is still off, so this time the connection fails from the start instead of being
    // dropped.
    ASSERT_TRUE(worlds.RunUntil([&] { return Current(b) == "MainMenuScreen"; }, 30));
    EXPECT_EQ(Report(b)["menuMessage"], std::string("The room service cannot be reached. Check the connection and try again."));
}

TEST_F(MenuScreensTest, TheBrowsersOwnPanelsCreateADeathmatchOrATeamFightOnASide) {
    SessionPeer& a = Menu("Ann");
    // Chosen beforehand on purpose: the panel offers no map, so it starts from this one and has to
    // replace it.
    worlds.In(a, [] { MultiplayerController::instance->selectedMapID = MapID::House; });
    OpenBrowser(a);
    Press(a, kBrowser + "/NewTeamFightButton");
    EXPECT_TRUE(Shown(a, kBrowser + "/NewTeamFightGamePanel"));
    Press(a, kBrowser + "/NewTeamFightGamePanel/Window/TeamBButton");
    Type(a, kBrowser + "/NewTeamFightGamePanel/Window/NameInput", "Blue vs Red");
    Press(a, kBrowser + "/NewTeamFightGamePanel/Window/CreateButton");
    EXPECT_FALSE(Shown(a, kBrowser + "/NewTeamFightGamePanel"));
    // The house is no team-fight map: the mode's first map instead.
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(a, "Farm"); }));
    EXPECT_EQ(a.net->room()->name, "Blue vs Red");
    EXPECT_EQ(RoomMode(a), "TeamFight");
    // The side chosen on the panel: no team panel, straight into team B.
    ASSERT_TRUE(worlds.RunUntil([&] {
        return worlds.In(a, [] { return GameObject::Find("------OUR_PLAYER------") != nullptr; });
    }, 10));
    // The window may be missing, so it is tested before use. The side picked on the panel already
    // answers the question that the team panel would ask.
    EXPECT_FALSE(worlds.In(a, [] { return GameWindow::instance && GameWindow::instance->isTeamJoiningPanelShown(); }));
    EXPECT_EQ(worlds.In(a, [] { return MultiplayerController::playerSelectedTeamID.get(); }), TeamID::TeamB);

    SessionPeer& b = Menu("Bob");
    OpenBrowser(b);
    Press(b, kBrowser + "/NewDeathmatchButton");
    // Cancelling must leave the panel usable, so it is opened a second time for the real creation.
    Press(b, kBrowser + "/NewDeathmatchGamePanel/Window/CancelButton");
    EXPECT_FALSE(Shown(b, kBrowser + "/NewDeathmatchGamePanel"));
    Press(b, kBrowser + "/NewDeathmatchButton");
    Type(b, kBrowser + "/NewDeathmatchGamePanel/Window/NameInput", "Free for all");
    Press(b, kBrowser + "/NewDeathmatchGamePanel/Window/CreateButton");
    ASSERT_TRUE(worlds.RunUntil([&] { return b.net->inRoom(); }));
    EXPECT_EQ(b.net->room()->name, "Free for all");
    EXPECT_EQ(RoomMode(b), "PvP");
    // A random join takes the room's mode, not the menu's.
    SessionPeer& c = Menu("Cid");
    OpenBrowser(c);
    // Neither of the two open rooms is a zombie survival, so a match of the modes below cannot
    // come from this setting.
    worlds.In(c, [] { MultiplayerController::gameType = GameMode::ZombieSurvival; });
    Press(c, kBrowser + "/RandomButton");
    // Waits for the scene as well as the room, so that the mode is read once the match is loaded.
    ASSERT_TRUE(worlds.RunUntil([&] { return c.net->inRoom() && c.world->activeSceneName() != "MainMenu"; }));
    const GameMode joined = worlds.In(c, [] { return MultiplayerController::gameType.get(); });
    // Either room may be picked, so the mode is compared with the report instead of a fixed name.
    EXPECT_EQ(EnumName(joined), RoomMode(c));
}

TEST_F(MenuScreensTest, SettingsShowTheProfileAndNeverStoreAnEmptyName) {
    SessionPeer& p = Menu("Ann", true, [] {
        // Written before the screens start, as if left over from an earlier session of the player.
        engine::PlayerPrefs::SetString("PlayerName", "Zed");
        StorageController::SetIsVibroAllowed(1);
    });
    Press(p, kMenu + "/SettingsButton");
    ASSERT_EQ(Current(p), "SettingsScreen");
    // Both pointers are used to the end of the test: the screen is hidden and shown again, not
    // rebuilt, as long as the menu scene stays.
    auto* field = Find(p, kSettings + "/NameInput")->GetComponent<engine::InputField>();
    auto* toggle = Find(p, kSettings + "/VibroToggle")->GetComponent<engine::Toggle>();
    EXPECT_EQ(field->text(), "Zed") << "filled from the profile";
    EXPECT_TRUE(toggle->isOn);
    Press(p, kSettings + "/VibroToggle");
    EXPECT_EQ(worlds.In(p, [] { return StorageController::IsVibroAllowed(); }), 0);
    // Three backspaces remove "Zed". Of the 20 letters typed the first 13 are kept, which gives
    // "TwentyCharact".
    Type(p, kSettings + "/NameInput", "TwentyCharactersLong", 3);
    EXPECT_EQ(worlds.In(p, [] { return StorageController::PlayerName(); }), "TwentyCharact");
    // Thirteen backspaces empty the field, and the empty text is then submitted and the screen
    // left. Neither step may overwrite the stored name.
    Type(p, kSettings + "/NameInput", "", 13);
    Press(p, kSettings + "/BackButton");
    EXPECT_EQ(Current(p), "MainMenuScreen");
    EXPECT_EQ(worlds.In(p, [] { return StorageController::PlayerName(); }), "TwentyCharact") << "an empty name is not stored";
    EXPECT_EQ(Find(p, kMenu + "/NamePanel/NameInput")->GetComponent<engine::InputField>()->text(), "TwentyCharact");
    // Opened again, it shows what is stored.
    Press(p, kMenu + "/SettingsButton");
    // The field was left empty, so showing the name again means that it is filled from storage on
    // each opening.
    EXPECT_EQ(field->text(), "TwentyCharact");
    EXPECT_FALSE(toggle->isOn);
    Press(p, kSettings + "/BackButton");
    Press(p, kMenu + "/HighscoresButton");
    EXPECT_EQ(Current(p), "HighscoresScreen");
    Press(p, "MenuCanvas/HighscoresScreen/BackButton");
    EXPECT_EQ(Current(p), "MainMenuScreen");
}

TEST_F(MenuScreensTest, AutoplayCreatesANamedPrivateRoomAndJoinsItWithItsPassword) {
    SessionPeer& a = Menu("Ann");
    // Mode, map, size, title and password for the creation; the last text, the room to join, is
    // empty here.
    AutoplayPlan create{AutoplayButton::Create, GameMode::TeamFight, MapID::SmallTown, 6, "Ridge", "k3y", ""};
    // From here on the added system does the pressing while the worlds run, and the test just
    // waits for the result.
    a.world->AddSystem<MenuAutoplay>(create);
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(a, "SmallTown"); }, 15));
    EXPECT_EQ(a.net->room()->name, "Ridge");
    EXPECT_EQ(a.net->room()->MaxPlayers(), 6);
    SessionPeer& b = Menu("Bob");
    // The parts that describe a new room are left unset. The password is the one the room was
    // created with, and the last text names the room.
    AutoplayPlan join{AutoplayButton::Join, std::nullopt, std::nullopt, std::nullopt, "", "k3y", "Ridge"};
    b.world->AddSystem<MenuAutoplay>(join);
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(b, "SmallTown"); }, 15));
    EXPECT_EQ(b.net->room()->name, "Ridge");
    // The log line shows that the password window was really used and the room not joined behind
    // its back.
    EXPECT_TRUE(b.Logged("autoplay: pressing JoinButton"));
}

// Splits the path at its first slash, finds the canvas by name and walks down from its transform.
// If something on the way is missing, the returned text names the path, so a failed comparison
// tells a wrong path from a wrong translation.
std::string LabelText(SessionWorlds& worlds, SessionPeer& p, const std::string& path) {
    return worlds.In(p, [&] {
        // Under the canvas, shown or not: a hidden screen's labels follow the language too.
        const std::size_t slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        engine::Transform* at = root ? root->transform()->Find(path.substr(slash + 1)) : nullptr;
        auto* t = at ? at->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string("(no label at ") + path + ")";
    });
}

// Only a Russian system gets the Russian table; the labels fetch their texts before the first frame.
TEST_F(MenuScreensTest, TheSystemLanguagePicksTheTable) {
    struct Case {
        const char* locale;
        const char* play;
        const char* custom;
    } cases[] = {{"uk_UA.UTF-8", "Play", "Custom"}, {"es_ES.UTF-8", "Play", "Custom"}, {"ru_RU.UTF-8", "Играть", "Custom"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // The locale is replaced during set-up, because the labels take their texts before the
        // first frame and a later change would come too late.
        SessionPeer& p = Menu(std::string("Ann ") + c.locale, false,
                              [&] { engine::Application::overrides().locale = c.locale; });
        EXPECT_EQ(LabelText(worlds, p, kMenu + "/RoomsButton/Label"), c.play);
        // This key reads the same for all three systems, so it cannot tell the tables apart; the
        // label above does that.
        EXPECT_EQ(worlds.In(p, [] { return LocalizatioManager::GetStringByKey("play_custom"); }), c.custom);
        // An unknown key gives a fixed text instead of failing, whichever table is in use.
        EXPECT_EQ(worlds.In(p, [] { return LocalizatioManager::GetStringByKey("no_such_key"); }), "not found");
    }
}

// The settings screen's language button: every label follows at once, the choice is stored and
// outranks the system language when the menu comes again.
TEST_F(MenuScreensTest, TheLanguageSettingSwitchesEveryLabelAndIsKept) {
    SessionPeer& p = Menu("Ann", false, [] { engine::Application::overrides().locale = "de_DE.UTF-8"; });
    Press(p, kMenu + "/SettingsButton");
    ASSERT_EQ(Current(p), "SettingsScreen");
    // A German system falls back to English, which is the starting point for the switch.
    EXPECT_EQ(LabelText(worlds, p, kSettings + "/Header"), "Settings");
    EXPECT_EQ(LabelText(worlds, p, kSettings + "/LanguageButton/Label"), "English");
    // The button carries the name of the language in use, so after the press it reads in Russian.
    Press(p, kSettings + "/LanguageButton");
    EXPECT_EQ(LabelText(worlds, p, kSettings + "/Header"), "Настройки");
    EXPECT_EQ(LabelText(worlds, p, kSettings + "/LanguageButton/Label"), "Русский");
    EXPECT_EQ(LabelText(worlds, p, kMenu + "/RoomsButton/Label"), "Играть") << "a hidden screen follows too";
    // The default of -1 tells a missing entry from a stored one; 1 stands for Russian.
    EXPECT_EQ(worlds.In(p, [] { return engine::PlayerPrefs::GetInt(LocalizatioManager::LanguagePrefKey, -1); }), 1);
    Press(p, kSettings + "/BackButton");
    // The menu scene again (as after a match): the stored choice, not the German system.
    worlds.In(p, [] { engine::SceneManager::LoadScene("MainMenu"); });
    // The main menu was already showing before the scene was loaded again. Without these frames
    // the wait below could be met by the old scene, and the label would prove nothing about the
    // stored choice.
    worlds.Step();
    worlds.Step();
    ASSERT_TRUE(worlds.RunUntil([&] { return Current(p) == "MainMenuScreen"; }, 3));
    EXPECT_EQ(LabelText(worlds, p, kMenu + "/RoomsButton/Label"), "Играть");
    // A second press leads back to English, so the button goes round between the two languages.
    Press(p, kMenu + "/SettingsButton");
    Press(p, kSettings + "/LanguageButton");
    EXPECT_EQ(LabelText(worlds, p, kSettings + "/Header"), "Settings");
}

}  // namespace
