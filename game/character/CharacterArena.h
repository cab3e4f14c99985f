// The map as the characters see it: where they appear and where a paused one waits. The map's
// ArenaScript sits with the match, above the character, so the character reads the map through
// this seam, which ArenaScript implements.
#pragma once
#include <functional>

#include "engine/core/WorldLocal.h"
#include "game/data/GameEnums.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class CharacterArena {
public:
    // The map of this world; none in the menu or in a bare world.
    static inline engine::WorldLocal<CharacterArena*> current{nullptr};

    // What a spawn on a point would cost (how many enemies see it, say): lower is better.
    using PointCost = std::function<int(const engine::Transform*)>;

    virtual ~CharacterArena() = default;
    // Team A's points for TeamA; team B's for any other team, None included.
    virtual engine::Transform* GetRespawnPoint(TeamID team) const = 0;
    // Drawn among the points that cost least; with no cost, or all costing the same, the plain draw.
    virtual engine::Transform* GetRandomRespawnPoint(const PointCost& cost) const = 0;
    virtual engine::Transform* GetRespawnPoint(TeamID team, const PointCost& cost) const = 0;
    // The parking spot of paused characters.
    virtual engine::Transform* GetHiddedRespawnPoint() const = 0;
};

}  // namespace game
