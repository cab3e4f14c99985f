// Spawn points that no enemy sees: a character comes back where no living enemy has a clear
// line to it (and none stands right beside it), so that it is not shot before it can look
// round. Where every point is seen, the map's plain random choice stands.
#pragma once
#include "engine/core/Vector3.h"
#include "game/data/ArenaScript.h"
#include "game/data/GameEnums.h"

namespace game {

class CharacterMotor;

class SpawnSight {
public:
    static constexpr float Range = 80.0f;        // beyond it nobody is a threat (the bots see 70)
    static constexpr float NearEnough = 12.0f;   // nearer, an enemy sees it a step later whatever the walls
    static constexpr float EyeHeight = 1.6f;
    static constexpr float ChestHeight = 1.2f;

    // A filter for ArenaScript's draws: true for the points no enemy of `who` (on `team`; `who`
    // may be none when the character is not made yet) sees now.
    static ArenaScript::PointFilter Unseen(const CharacterMotor* who, TeamID team);
    // Whether an enemy standing at `enemy` sees a character standing at `point`.
    static bool Sees(engine::Vector3 enemy, engine::Vector3 point);
    // The usual choice of a spawn point for `who` on `team` in this mode, out of sight where it can be.
    static engine::Transform* Choose(const CharacterMotor* who, TeamID team);
};

}  // namespace game
