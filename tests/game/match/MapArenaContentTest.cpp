// The arena content of every catalogue map: the fall-out floor under it, the pickup
// generator on points that stand on the map's ground, and kill zones that keep clear of
// the spawn points and fuel pickups; the doors of the buildings players go into.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/match/ArenaScript.h"
#include "game/match/AmmoGenerator.h"
#include "game/match/DamageZome.h"
#include "game/match/FloorTrigger.h"

namespace {

using engine::Vector3;

// The kill zone's box on the ground plane, widened by `margin`.
bool InZone(const engine::BoxCollider* box, Vector3 p, float margin) {
    // The box is read as axis-aligned, with center and size in world units. Height is not
    // compared, so a point far above or below the box still counts as in it. With size.x 4 and
    // margin 2, points less than 4 from the centre along x pass that half of the test.
    const Vector3 c = box->transform()->position() + box->center;
    return std::abs(p.x - c.x) < box->size.x / 2 + margin && std::abs(p.z - c.z) < box->size.z / 2 + margin;
}

class MapArenaContent : public ::testing::TestWithParam<std::string> {};

TEST_P(MapArenaContent, FloorUnderTheMapPickupsOnItsGroundKillZonesClearOfStartsAndFuel) {
    engine::World world(engine::WorldOptions{std::getenv("GAME_ASSETS"), ""});
    engine::WorldScope scope(world);
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(GetParam(), &error)) << error;
    world.Step(1.0f / 60);

    const auto floors = engine::FindObjectsOfType<game::FloorTrigger>();
    // ASSERT, because the next line indexes the list.
    ASSERT_EQ(floors.size(), 1u);
    EXPECT_FLOAT_EQ(floors[0]->transform()->position().y, -90);

    const auto generators = engine::FindObjectsOfType<game::AmmoGenerator>();
    ASSERT_EQ(generators.size(), 1u);
    const game::AmmoGenerator* gen = generators[0];
    EXPECT_FLOAT_EQ(gen->spawnPeriod, 10);
    // An empty list would let the loop below pass without checking a point.
    ASSERT_GE(gen->respawnPoints.size(), 3u);
    for (const auto& p : gen->respawnPoints) {
        engine::RaycastHit down;
        // The ray starts 1 m above the point and is 1.5 m long, so ground up to 0.5 m below still
        // counts. A normal with y above 0.7 allows slopes up to about 45 degrees; it is read only
        // after a hit.
        EXPECT_TRUE(engine::Physics::Raycast(p->position() + Vector3{0, 1, 0}, Vector3::down(), down, 1.5f) &&
                    down.normal.y > 0.7f)
            << p->gameObject()->name << " is not on the ground";
    }

    std::vector<const engine::BoxCollider*> zones;
    for (game::DamageZome* z : engine::FindObjectsOfType<game::DamageZome>()) {
        const auto* box = z->GetComponent<engine::BoxCollider>();
        // Stops here on a missing box, since InZone dereferences every pointer kept in zones.
        ASSERT_TRUE(box && box->isTrigger) << z->gameObject()->name;
        zones.push_back(box);
    }
    game::ArenaScript* arena = game::ArenaScript::instance;
    ASSERT_TRUE(arena);
    // Plain pointers into the loaded scene, used only while world is alive.
    std::vector<const engine::Transform*> keepClear;
    for (const auto* list : {&arena->RespawnPoints, &arena->TeanARespawnPoints, &arena->TeanBRespawnPoints})
        for (const auto& p : *list) keepClear.push_back(p.get());
    for (const auto& p : gen->respawnPoints) keepClear.push_back(p.get());
    for (engine::GameObject* fuel : engine::GameObject::FindGameObjectsWithTag("JPFuel")) keepClear.push_back(fuel->transform());
    // Every zone is tried against every point; a map without zones passes.
    for (const engine::BoxCollider* z : zones)
        for (const engine::Transform* t : keepClear)
            EXPECT_FALSE(InZone(z, t->position(), 2.0f)) << t->gameObject()->name << " is by " << z->gameObject()->name;
}

// Each value is the scene name given to LoadSceneNow, so a new map is covered only once it is
// added here.
INSTANTIATE_TEST_SUITE_P(EveryMap, MapArenaContent, ::testing::Values("Farm", "Dust2", "SmallTown", "House"));

// A door of a building players go into: a point before it outside and one in the room.
struct Doorway {
    const char* map;
    const char* building;
    // Both points of a door share one height, which keeps the way between them level.
    Vector3 outside, inside;
};

const Doorway kDoorways[] = {
    {"SmallTown", "two-storey house south of the cross street", {-16, 0.2f, -6}, {-16, 0.2f, -11}},
    {"SmallTown", "one-storey house behind the hedge", {-16, 0.2f, -22.5f}, {-16, 0.2f, -27}},
    {"SmallTown", "house north of the cross street", {-16, 0.2f, 18}, {-16, 0.2f, 23}},
    {"House", "garden shed", {-15.5f, 0.2f, 18}, {-19.5f, 0.2f, 18}},
    {"Farm", "farmhouse", {10, 0.2f, 10}, {15, 0.2f, 10}},
};

// Found by gtest through argument-dependent lookup, so it has to stay in Doorway's namespace.
void PrintTo(const Doorway& d, std::ostream* os) { *os << d.map << ": " << d.building; }

class MapDoorway : public ::testing::TestWithParam<Doorway> {};

// The tallest character's own capsule walks in upright through the doorway.
TEST_P(MapDoorway, TheTallestCharacterWalksIn) {
    const Doorway& d = GetParam();
    const std::string assets = std::getenv("GAME_ASSETS");
    engine::World world(engine::WorldOptions{assets, ""});
    engine::WorldScope scope(world);
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(d.map, &error)) << error;
    world.Step(1.0f / 60);

    std::ifstream in(assets + "/templates/Heavy.json");
    ASSERT_TRUE(in) << "no Heavy template";
    const nlohmann::json heavy = nlohmann::json::parse(in);
    // A bare object with only a controller; its dimensions are copied from the template's JSON
    // below.
    auto* cc = engine::GameObject::Create("Heavy")->AddComponent<engine::CharacterController>();
    for (const auto& c : heavy["components"])
        if (c["type"] == "CharacterController") {
            cc->height = c["height"];
            cc->radius = c["radius"];
            cc->center = Vector3{0, c["center"][1].get<float>(), 0};
            cc->stepOffset = c["stepOffset"];
        }
    // Also guards against a template whose sizes were not found, which would leave the
    // controller's defaults.
    ASSERT_GT(cc->height, 1.9f);
    cc->transform()->SetPosition(d.outside);

    // Steps of 5 cm toward the room and down onto its floor, half as many again as the way needs.
    const Vector3 way = d.inside - d.outside;
    const Vector3 step = way.normalized() * 0.05f + Vector3{0, -0.05f, 0};
    // The farmhouse way is 5 m: 100 steps to cover it, about 150 allowed. The limit also ends the
    // walk of a capsule stuck at the door.
    for (int k = 0; k < static_cast<int>(way.magnitude() / 0.05f * 1.5f); ++k) {
        const Vector3 left = d.inside - cc->transform()->position();
        // Height is left out, as the capsule may settle below the 0.2 it started from.
        if (std::hypot(left.x, left.z) < 0.05f) break;
        cc->Move(step);
    }
    const Vector3 at = cc->transform()->position();
    EXPECT_LT(std::hypot(at.x - d.inside.x, at.z - d.inside.z), 0.1f)
        << d.map << " " << d.building << ": stopped at (" << at.x << ", " << at.y << ", " << at.z << ")";
    // Catches a capsule that reached the spot but stands on something raised.
    EXPECT_LT(at.y, 0.4f) << "not on the room's floor";
}

// The index keeps names unique where a map has several doors: SmallTown0, SmallTown1, SmallTown2,
// House3, Farm4. The building texts contain spaces, which gtest does not accept in names.
INSTANTIATE_TEST_SUITE_P(OpenBuildings, MapDoorway, ::testing::ValuesIn(kDoorways),
                         [](const auto& info) { return std::string(info.param.map) + std::to_string(info.index); });

}  // namespace
