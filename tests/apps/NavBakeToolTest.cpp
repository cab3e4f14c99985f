// navbake bakes the navigation maps of an asset folder, and a map load then takes the bake.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/World.h"
#include "engine/nav/NavMeshWorld.h"
#include "support/TempFolder.h"

namespace {

std::string Scene(bool navigation) {
    return std::string(R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"type": "BoxCollider"}]},
      {"name": "Arena", "components": [{"type": "ArenaScript", "isNavMeshArena": )") +
           (navigation ? "true" : "false") + "}]}]}";
}

int Navbake(const std::string& args) { return std::system((std::string(NAVBAKE_PATH) + " " + args + " >/dev/null 2>&1").c_str()); }

TEST(NavBakeTool, BakesNavigationMapsOnlyAndTheLoadTakesTheBake) {
    testsupport::TempFolder assets("navbake");
    assets.Write("scenes/Zombies.json", Scene(true));
    assets.Write("scenes/Duel.json", Scene(false));
    ASSERT_EQ(Navbake(assets.root()), 0);
    EXPECT_TRUE(std::filesystem::exists(assets.path / "scenes/Zombies.navmesh"));
    EXPECT_FALSE(std::filesystem::exists(assets.path / "scenes/Duel.navmesh"));

    engine::World world(engine::WorldOptions{assets.root()});
    engine::WorldScope scope(world);
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow("Zombies", &error)) << error;
    auto* nav = world.GetSystem<engine::NavMeshWorld>();
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(nav->mesh(), nullptr);
    EXPECT_TRUE(nav->fromBake());

    // Named scenes are baked whatever their arena says; a scene that is not there fails the run.
    ASSERT_EQ(Navbake(assets.root() + " Duel"), 0);
    EXPECT_TRUE(std::filesystem::exists(assets.path / "scenes/Duel.navmesh"));
    EXPECT_NE(Navbake(assets.root() + " Missing"), 0);
}

}  // namespace
