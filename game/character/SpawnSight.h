// Spawn points that no enemy sees: a character comes back where no living enemy has a clear
// line to it (and none stands right beside it), so that it is not shot before it can look
// round. Where every point is seen, the draw is among those the fewest enemies see.
#pragma once
#include "engine/core/Vector3.h"
#include "game/character/CharacterArena.h"
#include "game/data/GameEnums.h"

namespace game {

class CharacterMotor;

class SpawnSight {
public:
    static constexpr float Range = 80.0f;       // beyond it nobody is a threat (the bots see 70)
    static constexpr float NearEnough = 12.0f;  // nearer, an enemy sees it a step later whatever the walls
    static constexpr float EyeHeight = 1.6f;
    static constexpr float ChestHeight = 1.2f;
    // What each enemy adds to a point's cost: a player (whom the game serves: a bot that comes
    // back in his sight shoots him first) far more than a bot, and standing beside the point
    // (within NearEnough) more than seeing it. So on a crowded map the bots meet each other.
    static constexpr int SeenByBot = 1, BesideBot = 3;
    static constexpr int SeenByPlayer = 10, BesidePlayer = 100;

    // The cost for the map's draws: the enemies of `who` (on `team`; `who` may be none when
    // the character is not made yet) that see the point now, weighed as below. None when there
    // is no enemy.
    static CharacterArena::PointCost SeenBy(const CharacterMotor* who, TeamID team);
    // Whether an enemy standing at `enemy` sees a character standing at `point`.
    static bool Sees(engine::Vector3 enemy, engine::Vector3 point);
    // The usual choice of a spawn point for `who` on `team` in this mode, out of sight where it can be.
    static engine::Transform* Choose(const CharacterMotor* who, TeamID team);
};

}  // namespace game
