// The game's own "MainMenu" scene, driven through the pointer and keyboard door a player uses,
// with worlds on the in-process room service.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/device/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/character/CharacterMotor.h"
#include "game/data/StorageController.h"
#include "game/match/GameController.h"
#include "game/net/MultiplayerController.h"
#include "game/net/RoomProps.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/MenuAutoplay.h"
#include "game/ui/MenuPlayerStage.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/ScreenManager.h"
#include "game/net/SessionWorlds.h"

using namespace game;
using engine::GameObject;
using netservice::ClientState;
using sessiontest::SessionPeer;
using sessiontest::SessionWorlds;

namespace {

const char* kScreen = "MenuCanvas/MainMenuScreen";

std::string GameAssets() {
    // getenv returns null when the variable is unset; the fallback is relative, so the tests then
    // depend on the directory they are started from.
    const char* dir = std::getenv("GAME_ASSETS");
    return dir ? dir : "assets";
}

class MainMenuTest : public ::testing::Test {
protected:
    MainMenuTest() : worlds(GameAssets()) {}

    // A fresh device on the game's menu, up and shown.
    SessionPeer& Menu(const std::string& name, bool online = true, const std::function<void()>& before = {}) {
        // The setup runs with the new device's world current and before its menu is up. The screen
        // size is therefore known from the start, and a test can use before to store preferences
        // that the menu will read.
        SessionPeer& p = worlds.Add(name, online, [&] {
            engine::UiEventSystem::Of(*engine::World::Current()).SetScreenSize({1280, 720});
            if (before) before();
        });
        // EXPECT is used because this function returns a reference, while a fatal ASSERT works
        // only in functions returning void. A menu that never appears is reported under the
        // device's name and the test carries on.
        EXPECT_TRUE(worlds.RunUntil([&] { return Screen(p) && Screen(p)->isActive; }, 2)) << name;
        return p;
    }
    MainMenuScreen* Screen(SessionPeer& p) {
        // Several devices live in one process, so instance has to be read inside In to get the one
        // belonging to p. The null check matters while Menu is still waiting for the manager to
        // appear.
        return worlds.In(p, [] {
            ScreenManager* m = ScreenManager::instance;
            return m ? m->mainMenuScreen.get() : nullptr;
        });
    }
    GameObject* Find(SessionPeer& p, const std::string& path) {
        return worlds.In(p, [&] { return GameObject::Find(path); });
    }
    bool Shown(SessionPeer& p, const std::string& child) {
        // The lookup may yield null, which counts as hidden; the child path is relative to the
        // main menu screen, so other screens cannot be asked about here.
        GameObject* o = Find(p, std::string(kScreen) + "/" + child);
        return o && o->activeInHierarchy();
    }
    // A finger press on the centre of the element, handled in the next frame.
    void Press(SessionPeer& p, const std::string& path) {
        worlds.In(p, [&] {
            GameObject* o = GameObject::Find(path);
            ASSERT_TRUE(o) << path;
            auto& events = engine::UiEventSystem::Of(*p.world);
            // Layout first, because the click goes to the centre computed from the element's
            // rectangle.
            events.LayoutAll();
            engine::ScriptedPointer(events).Click(engine::ScriptedPointer::CenterOf(o->GetComponent<engine::RectTransform>()));
        });
        // The step is taken outside In, since it advances the worlds and not just this one. It
        // also runs when the element was missing, because the ASSERT above leaves only the lambda.
        worlds.Step();
    }
    void Type(SessionPeer& p, const std::string& text, int backspaces = 0) {
        worlds.In(p, [&] {
            auto& events = engine::UiEventSystem::Of(*p.world);
            // The keys go to whichever field has the focus, so a test presses the field first.
            // Backspaces clear the old text, and Return ends the edit, which is when the name is
            // stored.
            for (int i = 0; i < backspaces; ++i) events.SubmitKey(engine::UiKey::Backspace);
            events.SubmitText(text);
            events.SubmitKey(engine::UiKey::Return);
        });
        worlds.Step();
    }
    std::string StoredName(SessionPeer& p) {
        return worlds.In(p, [] { return StorageController::PlayerName(); });
    }
    bool Busy(SessionPeer& p) {
        // The manager is used without a null check, so call this only after Menu has returned.
        GameObject* o = worlds.In(p, [] { return ScreenManager::instance->loadingIndicator.get(); });
        return o && o->activeInHierarchy();
    }
    // Both conditions are needed: being in the room does not yet mean that the map's scene is the
    // active one.
    bool InMap(SessionPeer& p, const std::string& map) { return p.net->inRoom() && p.world->activeSceneName() == map; }

    SessionWorlds worlds;
};

TEST_F(MainMenuTest, TheMenuShowsNameVersionStageAndOnlyTheButtonsThisBuildCanServe) {
    SessionPeer& p = Menu("Ann");
    MainMenuScreen* screen = Screen(p);
    EXPECT_TRUE(worlds.In(p, [] { return ScreenManager::instance->IsINMainMenu() && ScreenManager::IsInMenuScene(); }));
    // A fresh device gets "Player" and a number below 999999, in the field and in the profile.
    std::smatch m;
    const std::string name = StoredName(p);
    ASSERT_TRUE(std::regex_match(name, m, std::regex("Player([0-9]{1,6})"))) << name;
    // Field and profile must agree without any edit, so the generated name is stored at once and
    // not only displayed.
    EXPECT_EQ(screen->playerNameInput->text(), name);
    EXPECT_EQ(screen->gameVersionLabel->text, worlds.In(p, [] { return engine::Application::version(); }));

    for (const char* shown : {"TeamFightButton", "OfflineButton", "RoomsButton", "SettingsButton", "HighscoresButton",
                              "ShopButton", "NamePanel/NameInput", "VersionLabel"})
        EXPECT_TRUE(Shown(p, shown)) << shown;
    // Of the publisher's links only the store page is set (the Android store's own link).
    EXPECT_TRUE(Shown(p, "Links/RateButton"));
    for (const char* hidden : {"Links/SocialButton", "Links/PrivacyButton"}) EXPECT_FALSE(Shown(p, hidden)) << hidden;
    EXPECT_FALSE(Busy(p));

    // The camera stands at the screen's pose, looking at the selected character on the stage.
    worlds.In(p, [&] {
        engine::Camera* cam = engine::Camera::main();
        ASSERT_TRUE(cam);
        // The camera is compared with the screen's own marker and not with fixed coordinates, so
        // the pose can be moved in the scene without touching the test.
        EXPECT_NEAR(engine::Vector3::Distance(cam->transform()->position(), screen->CameraPosForThisScreen->position()), 0, 1e-4);
        GameObject* figure = screen->stage->menuPlayer();
        ASSERT_TRUE(figure);
        EXPECT_EQ(figure->transform()->parent(), screen->stage->menuPlayerPivot.get());
        EXPECT_FALSE(figure->GetComponentInChildren<CharacterMotor>(true)) << "a still figure";
        // The point is one unit above the figure's origin, so its body is tested and not its feet.
        // In viewport space a positive z lies in front of the camera and x runs from 0 at the left
        // edge to 1 at the right.
        const engine::Vector3 seen = cam->WorldToViewportPoint(figure->transform()->position() + engine::Vector3{0, 1, 0});
        EXPECT_GT(seen.z, 0);
        EXPECT_GT(seen.x, 0);
        EXPECT_LT(seen.x, 0.5f) << "the figure stands left of the buttons";
    });
}

TEST_F(MainMenuTest, ALongStoredNameIsCutToThirteenAndStoredBack) {
    // The name is stored before the menu starts, as if left by an earlier run. Its 20 characters
    // are cut to the first 13, "TwentyCharact", in both the profile and the field.
    SessionPeer& p = Menu("Ann", true, [] { engine::PlayerPrefs::SetString("PlayerName", "TwentyCharactersLong"); });
    EXPECT_EQ(StoredName(p), "TwentyCharact");
    EXPECT_EQ(Screen(p)->playerNameInput->text(), "TwentyCharact");
    EXPECT_FALSE(Screen(p)->playerNamePlaceHolder->gameObject()->activeSelf());
}

TEST_F(MainMenuTest, EditingTheNameStoresItAndAnEmptyEditKeepsTheStoredName) {
    SessionPeer& p = Menu("Ann");
    const std::string field = std::string(kScreen) + "/NamePanel/NameInput";
    Press(p, field);
    // Twenty backspaces are more than enough for a generated name of at most 12 characters. The
    // limit counts characters, not bytes: "Zoë the Great" has 13 characters but takes 14 bytes in
    // UTF-8.
    Type(p, "Zoë the Great and Mighty", 20);
    EXPECT_EQ(StoredName(p), "Zoë the Great");
    Press(p, field);
    // The backspaces empty the field and Return submits nothing, so the stored name has to survive
    // and be put back into the field.
    Type(p, "", 20);
    EXPECT_EQ(StoredName(p), "Zoë the Great");
    EXPECT_EQ(Screen(p)->playerNameInput->text(), "Zoë the Great");
}

TEST_F(MainMenuTest, QuickTeamFightShowsTheBusyIndicatorAndCreatesAMatchWhenNoneIsOpen) {
    SessionPeer& a = Menu("Ann");
    SessionPeer& b = Menu("Bob");
    Press(a, std::string(kScreen) + "/TeamFightButton");
    // Checked after a single step, so the indicator must appear with the press and not with the
    // server's answer.
    EXPECT_TRUE(Busy(a));
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(a, "Farm"); }));
    // Ann found no open room and created one, which makes her its master.
    EXPECT_TRUE(a.net->isMasterClient());
    EXPECT_EQ(worlds.In(a, [] { return MultiplayerController::gameType.get(); }), GameMode::TeamFight);
    // The second player's quick fight lands in the same room.
    Press(b, std::string(kScreen) + "/TeamFightButton");
    // Bob presses only after Ann is in her match; without an open room to find, he would create
    // one of his own.
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(b, "Farm"); }));
    EXPECT_EQ(b.net->room()->name, a.net->room()->name);
    EXPECT_EQ(b.net->room()->PlayerCount(), 2u);
}

TEST_F(MainMenuTest, AFailedConnectionHidesTheBusyIndicatorAndSaysSo) {
    SessionPeer& p = Menu("Ann");
    // The service goes down only after the menu is up, so it is the press that runs into the
    // failure.
    worlds.serverRunning = false;
    Press(p, std::string(kScreen) + "/TeamFightButton");
    EXPECT_TRUE(Busy(p));
    // The wait is longer than usual because the connection attempt has to give up first. The
    // indicator going away is the signal that it has.
    ASSERT_TRUE(worlds.RunUntil([&] { return !Busy(p); }, 15));
    EXPECT_EQ(p.net->connectionState(), ClientState::Disconnected);
    EXPECT_EQ(p.world->activeSceneName(), "MainMenu");
    EXPECT_EQ(worlds.In(p, [] { return ScreenManager::instance->shownMessage(); }), std::string("The room service cannot be reached. Check the connection and try again."));
}

TEST_F(MainMenuTest, TheOfflineButtonPlaysALocalTeamFightOnTheMenusMap) {
    SessionPeer& p = Menu("Solo", false);
    Press(p, std::string(kScreen) + "/OfflineButton");
    // The game type screen in its offline form, team fight on the first map to begin with.
    EXPECT_EQ(worlds.In(p, [] { return ScreenManager::instance->currentScreen->gameObject()->name; }), "GameTypeSelectScreen");
    // Nothing is loading yet: the screen waits for the player's choice, and the indicator appears
    // only after Create.
    EXPECT_FALSE(Busy(p));
    Press(p, "MenuCanvas/GameTypeSelectScreen/CreateButton");
    EXPECT_TRUE(Busy(p));
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(p, "Farm"); }));
    EXPECT_TRUE(p.net->offlineMode());
    // The mode is read back from the room's properties, so a local room carries it in the same
    // form as an online one.
    EXPECT_EQ(RoomProps::ReadByte(p.net->room()->Property(RoomProps::Mode)), int(GameMode::TeamFight));
    // The local match must not touch the room service, not even with an idle connection.
    EXPECT_EQ(worlds.server.ClientCount(), 0u);
    // Team fight opens the team panel; with no choice made its countdown joins a team.
    worlds.Run(2);
    EXPECT_TRUE(worlds.In(p, [] { return GameWindow::instance && GameWindow::instance->isTeamJoiningPanelShown(); }));
    // While the team panel is open our character does not exist yet; it is spawned only after a
    // team has been joined.
    EXPECT_FALSE(worlds.In(p, [] { return GameObject::Find("------OUR_PLAYER------"); }));
    ASSERT_TRUE(worlds.RunUntil([&] { return worlds.In(p, [] { return GameObject::Find("------OUR_PLAYER------"); }); }, 15));
    EXPECT_NE(worlds.In(p, [] { return GameController::instance->OurPlayer->myTeam; }), TeamID::None);
}

TEST_F(MainMenuTest, AutoplayPressesTheMenuButtonOnceLikeAFinger) {
    SessionPeer& a = Menu("Ann");
    // Ann's menu is already up when the system is added, while Bob gets it during setup and so has
    // to wait for his button to appear.
    a.world->AddSystem<MenuAutoplay>(AutoplayButton::TeamFight);
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(a, "Farm"); }));
    SessionPeer& b = worlds.Add("Bob", true, [] {
        engine::UiEventSystem::Of(*engine::World::Current()).SetScreenSize({1280, 720});
        engine::World::Current()->AddSystem<MenuAutoplay>(AutoplayButton::TeamFight);
    });
    ASSERT_TRUE(worlds.RunUntil([&] { return InMap(b, "Farm"); }));
    EXPECT_EQ(b.net->room()->name, a.net->room()->name);
    EXPECT_TRUE(b.Logged("autoplay: pressing TeamFightButton"));
    // Back in the menu it does not press again.
    worlds.In(b, [] { GameController::instance->GoToMainMenu(); });
    // The extra time gives a second press the chance to happen; staying in the menu and outside
    // any room shows that the system, still part of this world, does not fire again.
    worlds.Run(2);
    EXPECT_EQ(b.world->activeSceneName(), "MainMenu");
    EXPECT_FALSE(b.net->inRoom());
}

}  // namespace
