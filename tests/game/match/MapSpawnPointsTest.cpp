// Every catalogue map's spawn points, checked against the map's own colliders: each stands on
// walkable ground inside the map, with room around it, and faces into the map with the first
// metres of its view free; the teams start on opposite sides. A made-up map with one bad point
// of each kind shows that the checks find them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/match/ArenaScript.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector3;

constexpr float Eye = 1.6f;
constexpr float FreeAhead = 3.0f;  // rooms of the House give less than the open maps

struct Faults {
    std::vector<std::string> list;
    bool Has(const std::string& point, const std::string& what) const {
        for (const auto& f : list)
            if (f.find(point + ":") == 0 && f.find(what) != std::string::npos) return true;
        return false;
    }
};

// The faults of one spawn point; `half` is half the side of the map's ground.
void CheckPoint(const engine::Transform* p, float half, Faults& out) {
    const std::string name = p->gameObject()->name;
    const Vector3 at = p->position();
    auto fault = [&](const std::string& what) { out.list.push_back(name + ": " + what); };
    if (std::fabs(at.x) > half - 1 || std::fabs(at.z) > half - 1) fault("outside the map");
    engine::RaycastHit down;
    if (!engine::Physics::Raycast(at + Vector3{0, 0.5f, 0}, Vector3::down(), down, 1.0f) || down.normal.y < 0.7f)
        fault("not on walkable ground");
    // Room for a character (a little wider than one) from the knees to above the head.
    if (engine::Physics::CheckSphere(at + Vector3{0, 0.6f, 0}, 0.45f) ||
        engine::Physics::CheckSphere(at + Vector3{0, 1.4f, 0}, 0.45f))
        fault("no room around it");
    const Vector3 forward = p->forward();
    if (std::fabs(forward.y) > 0.01f) fault("tilted");
    const Vector3 toCentre{-at.x, 0, -at.z};
    if (toCentre.magnitude() > 2 && Vector3::Dot(forward, toCentre) < 0) fault("faces out of the map");
    if (engine::Physics::Raycast(at + Vector3{0, Eye, 0}, forward, FreeAhead)) fault("faces a wall");
}

struct MapCheck {
    Faults faults;
    int general = 0, teamA = 0, teamB = 0, zombies = 0;
    Vector3 teamACentre, teamBCentre;
};

MapCheck CheckMap(const std::string& assets, const std::string& scene) {
    MapCheck r;
    engine::World world(engine::WorldOptions{assets, ""});
    engine::WorldScope scope(world);
    std::string error;
    if (!world.LoadSceneNow(scene, &error)) {
        r.faults.list.push_back("scene not loaded: " + error);
        return r;
    }
    world.Step(1.0f / 60);
    game::ArenaScript* arena = game::ArenaScript::instance;
    engine::GameObject* ground = engine::GameObject::Find("Ground");
    if (!arena || !ground) {
        r.faults.list.push_back("no arena or no ground");
        return r;
    }
    const float half = ground->transform()->lossyScale().x / 2;
    auto each = [&](const std::vector<engine::Ref<engine::Transform>>& points, int& count, Vector3* centre) {
        for (const auto& p : points) {
            if (!p) continue;
            CheckPoint(p.get(), half, r.faults);
            ++count;
            if (centre) *centre += p->position();
        }
        if (centre && count) *centre /= static_cast<float>(count);
    };
    each(arena->RespawnPoints, r.general, nullptr);
    each(arena->TeanARespawnPoints, r.teamA, &r.teamACentre);
    each(arena->TeanBRespawnPoints, r.teamB, &r.teamBCentre);
    each(arena->ZombieSpawnPoints, r.zombies, nullptr);
    return r;
}

class CatalogueMap : public ::testing::TestWithParam<const char*> {};

TEST_P(CatalogueMap, SpawnPointsStandOnGroundInsideAndFaceIntoTheMap) {
    MapCheck r = CheckMap(std::getenv("GAME_ASSETS"), GetParam());
    for (const auto& f : r.faults.list) ADD_FAILURE() << GetParam() << " " << f;
    EXPECT_GE(r.general, 6);
    EXPECT_GE(r.teamA, 2);
    EXPECT_GE(r.teamB, 2);
    // The teams start on opposite sides: their spawns are most of the map apart.
    EXPECT_GT((r.teamACentre - r.teamBCentre).magnitude(), 30.0f);
}

INSTANTIATE_TEST_SUITE_P(Maps, CatalogueMap, ::testing::Values("Farm", "Dust2", "SmallTown", "House"),
                         [](const auto& info) { return std::string(info.param); });

TEST(SpawnPointChecks, FindEachKindOfBadPoint) {
    const fs::path dir = fs::temp_directory_path() / ("spawn-checks-" + std::to_string(getpid()));
    fs::create_directories(dir / "scenes");
    fs::copy_file(fs::path(std::getenv("GAME_ASSETS")) / "project.json", dir / "project.json");
    std::ofstream(dir / "scenes" / "BadSpawns.json") << R"({ "objects": [
      { "name": "Ground", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [{ "type": "BoxCollider" }] },
      { "name": "Wall", "position": [0, 2, 3], "scale": [6, 4, 1], "components": [{ "type": "BoxCollider" }] },
      { "name": "Pillar", "position": [-8, 2, -8], "scale": [1, 4, 1], "components": [{ "type": "BoxCollider" }] },
      { "name": "SpawnPoints", "children": [
        { "name": "Good", "position": [0, 0.1, -10], "rotation": [0, 0, 0] },
        { "name": "FacingWall", "position": [0, 0.1, 0.5], "rotation": [0, 0, 0] },
        { "name": "InTheAir", "position": [0, 5, -5], "rotation": [0, 0, 0] },
        { "name": "Outside", "position": [30, 0.1, 0], "rotation": [0, 270, 0] },
        { "name": "FacingOut", "position": [10, 0.1, 0], "rotation": [0, 90, 0] },
        { "name": "InPillar", "position": [-8, 0.1, -8.3], "rotation": [0, 45, 0] } ] },
      { "name": "Arena", "components": [{ "type": "ArenaScript", "RespawnPointsContainer": { "ref": "SpawnPoints" } }] }
    ] })";
    MapCheck r = CheckMap(dir.string(), "BadSpawns");
    fs::remove_all(dir);
    EXPECT_TRUE(r.faults.Has("FacingWall", "faces a wall"));
    EXPECT_TRUE(r.faults.Has("InTheAir", "not on walkable ground"));
    EXPECT_TRUE(r.faults.Has("Outside", "outside the map"));
    EXPECT_TRUE(r.faults.Has("Outside", "not on walkable ground"));
    EXPECT_TRUE(r.faults.Has("FacingOut", "faces out of the map"));
    EXPECT_TRUE(r.faults.Has("InPillar", "no room"));
    EXPECT_FALSE(r.faults.Has("Good", ""));
    EXPECT_FALSE(r.faults.Has("FacingOut", "not on walkable ground"));
    EXPECT_FALSE(r.faults.Has("FacingWall", "not on walkable ground"));
}

}  // namespace

// The survival map: no teams; the living start together, the dead come from all sides.
TEST(ZombieMap, SpawnPointsStandOnGroundInsideAndFaceIntoTheMap) {
    MapCheck r = CheckMap(std::getenv("GAME_ASSETS"), "RuinedCity");
    for (const auto& f : r.faults.list) ADD_FAILURE() << "RuinedCity " << f;
    EXPECT_GE(r.general, 4);
    EXPECT_GE(r.zombies, 4);
}
