// The arena content of every catalogue map: the fall-out floor under it, the pickup
// generator on points that stand on the map's ground, and kill zones that keep clear of
// the spawn points and fuel pickups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/data/ArenaScript.h"
#include "game/match/AmmoGenerator.h"
#include "game/match/DamageZome.h"
#include "game/match/FloorTrigger.h"

namespace {

using engine::Vector3;

// The kill zone's box on the ground plane, widened by `margin`.
bool InZone(const engine::BoxCollider* box, Vector3 p, float margin) {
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
    ASSERT_EQ(floors.size(), 1u);
    EXPECT_FLOAT_EQ(floors[0]->transform()->position().y, -90);

    const auto generators = engine::FindObjectsOfType<game::AmmoGenerator>();
    ASSERT_EQ(generators.size(), 1u);
    const game::AmmoGenerator* gen = generators[0];
    EXPECT_FLOAT_EQ(gen->spawnPeriod, 10);
    ASSERT_GE(gen->respawnPoints.size(), 3u);
    for (const auto& p : gen->respawnPoints) {
        engine::RaycastHit down;
        EXPECT_TRUE(engine::Physics::Raycast(p->position() + Vector3{0, 1, 0}, Vector3::down(), down, 1.5f) &&
                    down.normal.y > 0.7f)
            << p->gameObject()->name << " is not on the ground";
    }

    std::vector<const engine::BoxCollider*> zones;
    for (game::DamageZome* z : engine::FindObjectsOfType<game::DamageZome>()) {
        const auto* box = z->GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(box && box->isTrigger) << z->gameObject()->name;
        zones.push_back(box);
    }
    game::ArenaScript* arena = game::ArenaScript::instance;
    ASSERT_TRUE(arena);
    std::vector<const engine::Transform*> keepClear;
    for (const auto* list : {&arena->RespawnPoints, &arena->TeanARespawnPoints, &arena->TeanBRespawnPoints})
        for (const auto& p : *list) keepClear.push_back(p.get());
    for (const auto& p : gen->respawnPoints) keepClear.push_back(p.get());
    for (engine::GameObject* fuel : engine::GameObject::FindGameObjectsWithTag("JPFuel")) keepClear.push_back(fuel->transform());
    for (const engine::BoxCollider* z : zones)
        for (const engine::Transform* t : keepClear)
            EXPECT_FALSE(InZone(z, t->position(), 2.0f)) << t->gameObject()->name << " is by " << z->gameObject()->name;
}

INSTANTIATE_TEST_SUITE_P(EveryMap, MapArenaContent, ::testing::Values("Farm", "Dust2", "SmallTown", "House"));

}  // namespace
