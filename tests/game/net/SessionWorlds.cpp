/*
 * Writes a small asset folder of JSON scenes, then starts peers on it, each one loading the menu
 * scene and taking one step before the test gets it.
 */
#include "SessionWorlds.h"

#include <fstream>

#include <gtest/gtest.h>

namespace sessiontest {

void WriteSessionScenes(const TestAssets& a) {
    a.Write("project.json", R"({"startScene": "MainMenu", "fixedTimestep": 0.02})");
    // Both `ref` paths name the child `Main` under `Menu`, so renaming either object means
    // changing them too.
    a.Write("scenes/MainMenu.json", R"({"objects": [
      {"name": "MultiplayerController", "components": [
        {"type": "MultiplayerController", "networkGameVersion": 1, "selectedMapID": "Farm", "MAX_PLAYER_COUNT": 10}]},
      {"name": "Menu", "components": [
        {"type": "ScreenManager", "currentScreen": {"ref": "Menu/Main"}, "mainMenuScreen": {"ref": "Menu/Main"}}],
       "children": [{"name": "Main", "components": [{"type": "MainMenuScreen"}]}]}
    ]})");
    const char* map = R"({"objects": [{"name": "GameController", "components": [{"type": "GameController"}]}]})";
    a.Write("scenes/Farm.json", map);
    a.Write("scenes/Dust2.json", map);
}

SessionPeer& SessionWorlds::Add(const std::string& nickname, bool online, const std::function<void()>& beforeMenu) {
    testsupport::WorldSetup setup;
    setup.assetRoot = assetRoot;
    setup.nickname = nickname;
    setup.online = online;
    setup.logAll = true;
    setup.scene = "MainMenu";
    setup.beforeScene = beforeMenu;
    // Qualified because this class's own `Add` hides the base one. The step below moves the new
    // world alone, by about 0.0167 s.
    SessionPeer& p = Worlds::Add(setup);
    p.world->Step(1.0f / 60);
    return p;
}

}  // namespace sessiontest
