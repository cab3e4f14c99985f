/*
 * Gathers a map's spawn points into lists when the map is created and hands out one at random on
 * request. Awake also makes this object the current arena, through both instance and
 * CharacterArena::current, and seeds the generator that the draws share; OnDestroy withdraws it. A
 * request goes through PickFrom list by list until one yields a point, so null means that none of
 * the lists tried holds a live one.
 */
#include "game/match/ArenaScript.h"

#include <algorithm>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/RandomSeeds.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMeshWorld.h"

namespace game {

ENGINE_REGISTER(ArenaScript) {
    t.Field("RespawnPointsContainer", &ArenaScript::RespawnPointsContainer);
    t.Field("TeamAPointsContainer", &ArenaScript::TeamAPointsContainer);
    t.Field("TeamBPointsContainer", &ArenaScript::TeamBPointsContainer);
    t.Field("ZombieRespawnPointsContainer", &ArenaScript::ZombieRespawnPointsContainer);
    t.Field("HiddenPoint", &ArenaScript::HiddenPoint);
    t.Field("maxInvObjectsCount", &ArenaScript::maxInvObjectsCount).Range(0, 10000);
    t.Field("maxVehiclesCount", &ArenaScript::maxVehiclesCount).Range(0, 1000);
    t.Field("isNavMeshArena", &ArenaScript::isNavMeshArena);
    t.Field("allowedInvCategories", &ArenaScript::allowedInvCategories);
    t.Field("floorTriggerTemplate", &ArenaScript::floorTriggerTemplate);
}

namespace {
// The list is cleared first, so earlier entries do not survive, and a missing container leaves it
// empty.
void FillFromChildren(const engine::Ref<engine::Transform>& container, std::vector<engine::Ref<engine::Transform>>& out) {
    out.clear();
    if (!container) return;
    for (engine::Transform* child : container->children()) out.emplace_back(child);
}

// Null references are dropped before the draw. A cost is asked once per point, and only the points
// sharing the least one stay: costs 3, 1, 1 leave the second and third, with equal chances. Null
// tells the callers to go on to their next list.
engine::Transform* PickFrom(const std::vector<engine::Ref<engine::Transform>>& points, std::mt19937& random,
                            const ArenaScript::PointCost& cost = {}) {
    std::vector<engine::Transform*> alive;
    for (auto& p : points)
        if (p) alive.push_back(p.get());
    if (cost && !alive.empty()) {
        std::vector<int> costs;
        for (engine::Transform* p : alive) costs.push_back(cost(p));
        const int least = *std::min_element(costs.begin(), costs.end());
        std::vector<engine::Transform*> cheapest;
        for (std::size_t i = 0; i < alive.size(); ++i)
            if (costs[i] == least) cheapest.push_back(alive[i]);
        alive.swap(cheapest);
    }
    // This has to come before the draw: size() - 1 on an empty list would wrap to a huge index.
    if (alive.empty()) return nullptr;
    std::uniform_int_distribution<std::size_t> pick(0, alive.size() - 1);
    return alive[pick(random)];
}
}  // namespace

void ArenaScript::Awake() {
    instance = this;
    CharacterArena::current = this;
    random_.seed(engine::RandomSeeds::Next());
    FillFromChildren(RespawnPointsContainer, RespawnPoints);
    FillFromChildren(TeamAPointsContainer, TeanARespawnPoints);
    FillFromChildren(TeamBPointsContainer, TeanBRespawnPoints);
    // Unlike the three lists above, this one is left as it is when there is no container.
    if (ZombieRespawnPointsContainer) FillFromChildren(ZombieRespawnPointsContainer, ZombieSpawnPoints);
    // Built once the rest of the map is there: at the end of the scene load.
    if (isNavMeshArena) engine::NavMeshWorld::Of(world()).RequestBuild();
}

void ArenaScript::Start() {
    if (floorTriggerTemplate.empty()) return;
    if (!engine::Templates::Instantiate(floorTriggerTemplate.name, FloorTriggerPosition,
                                        engine::Quaternion::Euler(-90, 0, 0)))
        engine::Log::Warning("map: no fall-out floor template \"", floorTriggerTemplate.name, "\"");
}

void ArenaScript::OnDestroy() {
    // Cleared only while they still point here, since another map's Awake may already have
    // registered that map.
    if (instance.get() == this) instance = nullptr;
    if (CharacterArena::current.get() == this) CharacterArena::current = nullptr;
}

// An empty list falls back to the others so that a sparse map still places its players.
engine::Transform* ArenaScript::GetRandomRespawnPoint() const { return GetRandomRespawnPoint(PointCost{}); }

engine::Transform* ArenaScript::GetRespawnPoint(TeamID team) const { return GetRespawnPoint(team, PointCost{}); }

// The cost ranks points within a list and not between lists: a dear point in RespawnPoints still
// wins over a cheap one in the team lists.
engine::Transform* ArenaScript::GetRandomRespawnPoint(const PointCost& cost) const {
    if (auto* p = PickFrom(RespawnPoints, random_, cost)) return p;
    if (auto* p = PickFrom(TeanARespawnPoints, random_, cost)) return p;
    return PickFrom(TeanBRespawnPoints, random_, cost);
}

// The team's own points come first, then the common RespawnPoints, and the other team's only as a
// last resort.
engine::Transform* ArenaScript::GetRespawnPoint(TeamID team, const PointCost& cost) const {
    const auto& first = team == TeamID::TeamA ? TeanARespawnPoints : TeanBRespawnPoints;
    const auto& second = team == TeamID::TeamA ? TeanBRespawnPoints : TeanARespawnPoints;
    if (auto* p = PickFrom(first, random_, cost)) return p;
    if (auto* p = PickFrom(RespawnPoints, random_, cost)) return p;
    return PickFrom(second, random_, cost);
}

// An empty list allows every category.
bool ArenaScript::IsCategoryAllowed(InventoryCategoryType ctg) const {
    return allowedInvCategories.empty() ||
           std::find(allowedInvCategories.begin(), allowedInvCategories.end(), ctg) != allowedInvCategories.end();
}

}  // namespace game
