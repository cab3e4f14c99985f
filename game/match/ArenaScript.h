// What a map offers the match: spawn points, the parking spot of paused characters, the
// sandbox limits and whether walking non-player characters get a navigation mesh.
#pragma once
#include <functional>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldLocal.h"
#include "game/character/CharacterArena.h"
#include "game/data/GameEnums.h"

namespace game {

class ArenaScript : public engine::Behaviour, public CharacterArena {
    ENGINE_COMPONENT(ArenaScript, engine::Behaviour)

    static inline engine::WorldLocal<ArenaScript*> instance{nullptr};
    static constexpr engine::Vector3 FloorTriggerPosition{0, -90, 0};

    engine::Ref<engine::Transform> RespawnPointsContainer;
    engine::Ref<engine::Transform> TeamAPointsContainer;
    engine::Ref<engine::Transform> TeamBPointsContainer;
    engine::Ref<engine::Transform> ZombieRespawnPointsContainer;
    std::vector<engine::Ref<engine::Transform>> RespawnPoints;
    std::vector<engine::Ref<engine::Transform>> TeanARespawnPoints;
    std::vector<engine::Ref<engine::Transform>> TeanBRespawnPoints;
    std::vector<engine::Ref<engine::Transform>> ZombieSpawnPoints;
    engine::Ref<engine::Transform> HiddenPoint;
    int maxInvObjectsCount = 100;
    int maxVehiclesCount = 10;
    bool isNavMeshArena = false;
    std::vector<InventoryCategoryType> allowedInvCategories;
    // The fall-out floor made under the map on every peer (the match's template; none: no floor).
    engine::TemplateRef floorTriggerTemplate{"FloorTrigger"};

    // When the map is created: the point lists from the containers' children, in child order;
    // a navigation mesh is asked for when the map has one.
    void Awake() override;
    // Before the first frame: the fall-out floor, here only (every peer makes its own).
    void Start() override;
    void OnDestroy() override;

    engine::Transform* GetRandomRespawnPoint() const;
    // Team A's points for TeamA; team B's for any other team, None included.
    engine::Transform* GetRespawnPoint(TeamID team) const override;
    // As the two above, drawn among the points of the same list that cost least; with no cost,
    // or all costing the same, the plain draw.
    engine::Transform* GetRandomRespawnPoint(const PointCost& cost) const override;
    engine::Transform* GetRespawnPoint(TeamID team, const PointCost& cost) const override;
    engine::Transform* GetHiddedRespawnPoint() const override { return HiddenPoint.get(); }
    bool IsCategoryAllowed(InventoryCategoryType ctg) const;

private:
    // Spawn choices need no agreement between peers.
    mutable std::mt19937 random_;
};

}  // namespace game
