// The navigation meshes of the game's maps, built from each map scene as it is on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/TempFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/ArenaScript.h"

using engine::Vector3;

namespace {

std::string Assets() { return std::getenv("GAME_ASSETS"); }

// Every scene of the game that holds an arena is a map.
std::vector<std::string> MapScenes() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(Assets() + "/scenes")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("\"ArenaScript\"") != std::string::npos) out.push_back(e.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The solid static collider with the widest top: the map's floor.
engine::Collider* Ground() {
    engine::Collider* best = nullptr;
    float area = 0;
    for (engine::Collider* c : engine::FindObjectsOfType<engine::Collider>()) {
        if (c->isTrigger || c->attachedRigidbody()) continue;
        const Vector3 s = c->bounds().size();
        if (s.x * s.z > area) {
            area = s.x * s.z;
            best = c;
        }
    }
    return best;
}

// Points of open floor under the sky: nothing within a metre of where a character would
// stand, nothing overhead (a closed house's rooms are nobody's to walk; its spawn points,
// if it has any, are tested as spawn points).
std::vector<Vector3> OpenFloorPoints(const engine::Collider& ground, int wanted) {
    const engine::Bounds b = ground.bounds();
    const float top = b.max().y;
    std::vector<Vector3> open;
    const int n = 12;
    for (int i = 1; i < n; ++i)
        for (int j = 1; j < n; ++j) {
            const Vector3 p(b.min().x + b.size().x * i / n, top, b.min().z + b.size().z * j / n);
            if (!engine::Physics::CheckSphere(p + Vector3(0, 1.1f, 0), 1.0f) &&
                !engine::Physics::Raycast(p + Vector3(0, 0.2f, 0), Vector3::up(), 500.0f))
                open.push_back(p);
        }
    std::vector<Vector3> out;
    const std::size_t stride = std::max<std::size_t>(1, open.size() / wanted);
    for (std::size_t k = 0; k < open.size() && static_cast<int>(out.size()) < wanted; k += stride) out.push_back(open[k]);
    return out;
}

// Points inside the buildings a map lets players into, which the open-floor sampling skips
// (they have a roof): the middle of a room and a step inside its door.
std::vector<Vector3> IndoorPoints(const std::string& map) {
    if (map == "SmallTown")  // a house south of the cross street opening north, one north of it opening south
        return {{-16, 0.1f, -12}, {-16, 0.1f, -9}, {-16, 0.1f, 24}, {-16, 0.1f, 21}, {16, 0.1f, 22}};
    if (map == "House") return {{-19, 0.1f, 18}};  // the garden shed
    if (map == "Farm") return {{16, 0.1f, 10}};     // the farmhouse's room
    return {};
}

class NavMaps : public ::testing::TestWithParam<std::string> {};

TEST_P(NavMaps, FloorsAndSpawnPointsAreReachableFromTheFirstSpawnPoint) {
    engine::World world(engine::WorldOptions{Assets()});
    engine::WorldScope scope(world);
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(GetParam(), &error)) << error;
    game::ArenaScript* arena = game::ArenaScript::instance;
    ASSERT_NE(arena, nullptr);
    auto& nav = engine::NavMeshWorld::Of(world);
    if (arena->isNavMeshArena) {
        EXPECT_GT(nav.generation(), 0u) << "a navigation map makes its mesh as it loads";
        // Building takes longer than a load may spend: navigation maps come baked.
        EXPECT_TRUE(nav.fromBake()) << GetParam() << ": no current baked navigation mesh; run tools/bake_navmeshes.sh";
    }
    if (!nav.mesh()) {
        ASSERT_TRUE(nav.BuildNow()) << nav.lastError();
    }
    const engine::NavMesh& mesh = *nav.mesh();
    RecordProperty("buildMilliseconds", std::to_string(nav.lastBuildMilliseconds()));

    std::vector<Vector3> spawns;
    for (auto* list : {&arena->RespawnPoints, &arena->TeanARespawnPoints, &arena->TeanBRespawnPoints, &arena->ZombieSpawnPoints})
        for (auto& t : *list)
            if (t) spawns.push_back(t->position());
    ASSERT_FALSE(spawns.empty());
    engine::Collider* ground = Ground();
    ASSERT_NE(ground, nullptr);
    const std::vector<Vector3> floor = OpenFloorPoints(*ground, 12);
    ASSERT_GE(floor.size(), 6u) << "too little open floor to sample";

    std::vector<Vector3> targets = spawns;
    targets.insert(targets.end(), floor.begin(), floor.end());
    for (const Vector3& p : IndoorPoints(GetParam())) {
        // Under a roof, on the room's floor, with a character's height free above it.
        ASSERT_TRUE(engine::Physics::Raycast(p + Vector3(0, 0.2f, 0), Vector3::up(), 20.0f)) << GetParam() << ": no roof over " << p.x << ", " << p.z;
        ASSERT_FALSE(engine::Physics::CheckSphere(p + Vector3(0, 1.1f, 0), 0.4f)) << GetParam() << ": no room at " << p.x << ", " << p.z;
        targets.push_back(p);
    }
    Vector3 farthest = spawns.front();
    float longest = 0;
    for (const Vector3& p : targets) {
        engine::NavMeshPath path;
        EXPECT_TRUE(mesh.CalculatePath(spawns.front(), p, path) && Flat(path.corners.back(), p) < 0.3f)
            << GetParam() << ": no walk to (" << p.x << ", " << p.y << ", " << p.z << ")";
        if (path.length() > longest) longest = path.length(), farthest = p;
    }

    // An agent walks the longest of those walks in the time its speed allows, never stuck.
    auto* agent = engine::GameObject::Create("Walker")->AddComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(agent->Warp(spawns.front()));
    ASSERT_TRUE(agent->SetDestination(farthest));
    const float seconds = agent->path().length() / agent->speed;
    for (float t = 0; t < seconds + 0.1f; t += 1.0f / 60) world.Step(1.0f / 60);
    EXPECT_LT(Flat(agent->transform()->position(), farthest), 0.3f);
    EXPECT_LT(agent->longestStuckSeconds(), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Scenes, NavMaps, ::testing::ValuesIn(MapScenes()),
                         [](const auto& info) { return info.param; });

// The arena asks for the mesh only when its map is a navigation map; the next scene drops it.
TEST(NavArena, OnlyANavigationMapBuildsAMeshAndTheNextSceneDropsIt) {
    testsupport::TempFolder assets("nav-assets");
    const std::string ground = R"({"name": "Ground", "position": [0, -0.5, 0], "scale": [20, 1, 20],
                                   "components": [{"type": "BoxCollider"}]})";
    for (const char* flag : {"true", "false"})
        assets.Write(std::string("scenes/Nav") + flag + ".json",
                     R"({"objects": [)" + ground + R"(, {"name": "Arena", "components": [{"type": "ArenaScript", "isNavMeshArena": )" +
                         flag + "}]}]}");
    engine::World world(engine::WorldOptions{assets.root()});
    engine::WorldScope scope(world);
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow("Navfalse", &error)) << error;
    EXPECT_EQ(world.GetSystem<engine::NavMeshWorld>(), nullptr);
    ASSERT_TRUE(world.LoadSceneNow("Navtrue", &error)) << error;
    auto* nav = world.GetSystem<engine::NavMeshWorld>();
    ASSERT_NE(nav, nullptr);
    const auto built = nav->generation();
    EXPECT_GT(built, 0u);
    ASSERT_NE(nav->mesh(), nullptr);
    EXPECT_EQ(nav->generation(), built);  // built at the load, not at this first query
    Vector3 p;
    EXPECT_TRUE(nav->mesh()->SamplePosition(Vector3(5, 0, 5), 0.2f, p));
    ASSERT_TRUE(world.LoadSceneNow("Navfalse", &error)) << error;
    EXPECT_EQ(nav->mesh(), nullptr);
}

}  // namespace
